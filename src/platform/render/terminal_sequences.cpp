#include "platform/render/terminal_sequences.h"

#include <algorithm>
#include <charconv>

namespace {

void appendNumber(std::string& out, int value) {
  char text[12];
  out.append(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// Cells whose numbers have one and two digits in either numbering, the corners among them.
constexpr int kCheckedRows[] = {0, 8, 9, 10, kScreenRows - 1};
constexpr int kCheckedColumns[] = {0, 8, 9, 10, kScreenColumns - 1};

}  // namespace

CursorAddresses::CursorAddresses(const Address& address) {
  // A cell whose row and column numbers differ in both numberings.
  const int row = 12;
  const int column = 34;
  decimal_ = fitsDecimalForm(address, row, column);
  if (decimal_) return;
  for (int each = 0; each < kScreenRows * kScreenColumns; ++each) {
    everyCell_.append(address(each / kScreenColumns, each % kScreenColumns));
  }
}

// Whether the move to (row, column) reads as prefix, number, middle, number, suffix in one of
// the numberings and orders, and that form gives the terminal's own moves to the checked cells.
bool CursorAddresses::fitsDecimalForm(const Address& address, int row, int column) {
  const std::string sample = address(row, column);
  for (int origin : {1, 0}) {
    for (bool columnFirst : {false, true}) {
      const std::string first = std::to_string((columnFirst ? column : row) + origin);
      const std::string second = std::to_string((columnFirst ? row : column) + origin);
      const std::size_t firstAt = sample.find(first);
      if (firstAt == std::string::npos) continue;
      const std::size_t secondAt = sample.find(second, firstAt + first.size());
      if (secondAt == std::string::npos) continue;
      prefix_ = sample.substr(0, firstAt);
      middle_ = sample.substr(firstAt + first.size(), secondAt - firstAt - first.size());
      suffix_ = sample.substr(secondAt + second.size());
      fixedLength_ = prefix_.size() + middle_.size() + suffix_.size();
      origin_ = origin;
      columnFirst_ = columnFirst;
      decimal_ = true;
      bool same = true;
      for (int checkedRow : kCheckedRows) {
        for (int checkedColumn : kCheckedColumns) {
          std::string written;
          appendTo(written, checkedRow, checkedColumn);
          same = same && written == address(checkedRow, checkedColumn);
        }
      }
      if (same) return true;
    }
  }
  return false;
}

void CursorAddresses::appendTo(std::string& out, int row, int column) const {
  if (!decimal_) {
    out += everyCell_[static_cast<std::size_t>(row * kScreenColumns + column)];
    return;
  }
  out += prefix_;
  appendNumber(out, (columnFirst_ ? column : row) + origin_);
  out += middle_;
  appendNumber(out, (columnFirst_ ? row : column) + origin_);
  out += suffix_;
}

// Decimal numbers only grow longer, so the move to the last cell is the longest.
std::size_t CursorAddresses::longest() const {
  if (decimal_) return length(kScreenRows - 1, kScreenColumns - 1);
  return everyCell_.longest();
}

void SequenceList::append(std::string_view sequence) {
  text_ += sequence;
  ends_.push_back(static_cast<std::uint32_t>(text_.size()));
}

std::size_t SequenceList::longest() const {
  std::size_t length = 0;
  for (std::size_t index = 0; index < ends_.size(); ++index) {
    length = std::max(length, (*this)[index].size());
  }
  return length;
}
