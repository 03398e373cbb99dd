#include "platform/render/terminal_sequences.h"

#include <algorithm>

CursorAddresses::CursorAddresses(const Address& address) {
  for (int cell = 0; cell < kScreenRows * kScreenColumns; ++cell) {
    everyCell_.append(address(cell / kScreenColumns, cell % kScreenColumns));
  }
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
