#include "console/line_editor.h"

#include <algorithm>
#include <cstdint>

#include "console/scan_codes.h"
#include "console/text_screen.h"
#include "runtime/program_end.h"

enum class LineEditor::Action {
  Type,
  Enter,
  Backspace,
  Delete,
  Left,
  Right,
  Home,
  End,
  WordLeft,
  WordRight,
  DeleteToEnd,
  DeleteLine,
  Tab,
  ToggleInsert,
  ToggleKeyRow,
  EndInsert,
  Break,
  Silent,
  Beep,
};

namespace {

using Action = LineEditor::Action;

constexpr int kTabWidth = 8;
constexpr std::array<char, kTabWidth> kTabBlanks = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};

// Control characters take the role of the cursor keys; every other character is typed.
Action actionForCharacter(std::uint8_t code) {
  switch (code) {
    case 13:
      return Action::Enter;
    case 8:
      return Action::Backspace;
    case 29:
      return Action::Left;
    case 28:
      return Action::Right;
    case 11:
      return Action::Home;
    case 14:
      return Action::End;
    case 2:
      return Action::WordLeft;
    case 6:
      return Action::WordRight;
    case 5:
      return Action::DeleteToEnd;
    case 27:
    case 21:
      return Action::DeleteLine;
    case 9:
      return Action::Tab;
    case 18:
      return Action::ToggleInsert;
    case 20:
      return Action::ToggleKeyRow;
    case 10:
      return Action::EndInsert;
    case 3:
      return Action::Break;
    case 7:
    case 12:
    case 30:
    case 31:
      return Action::Beep;
    default:
      return Action::Type;
  }
}

// Only reported scan codes arrive here; those without an editing role beep.
Action actionForScanCode(std::uint8_t scanCode) {
  using namespace scan_code;
  bool functionKey = (scanCode >= kF1 && scanCode <= kF10) || scanCode == kF11 || scanCode == kF12;
  if (functionKey) return Action::Silent;
  switch (scanCode) {
    case kDelete:
      return Action::Delete;
    case kLeft:
      return Action::Left;
    case kRight:
      return Action::Right;
    case kHome:
      return Action::Home;
    case kEnd:
      return Action::End;
    case kCtrlLeft:
      return Action::WordLeft;
    case kCtrlRight:
      return Action::WordRight;
    case kCtrlEnd:
      return Action::DeleteToEnd;
    case kInsert:
      return Action::ToggleInsert;
    default:
      return Action::Beep;
  }
}

Action actionFor(KeyString key) {
  return key.length() == 1 ? actionForCharacter(key[0]) : actionForScanCode(key[1]);
}

bool endsInsert(Action action) {
  switch (action) {
    case Action::Left:
    case Action::Right:
    case Action::Home:
    case Action::End:
    case Action::WordLeft:
    case Action::WordRight:
    case Action::DeleteToEnd:
    case Action::DeleteLine:
    case Action::EndInsert:
      return true;
    default:
      return false;
  }
}

bool isWordCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

}  // namespace

bool LineEditor::handleKey(KeyString key) {
  Action action = actionFor(key);
  if (action == Action::Type) {
    type(static_cast<char>(key[0]));
    return false;
  }
  putPendingBurst();
  if (endsInsert(action)) insertMode_ = false;
  return perform(action);
}

void LineEditor::putPendingBurst() {
  if (burstLength_ == 0) return;
  int count = burstLength_;
  burstLength_ = 0;
  putIntoLine(std::span<const char>(pendingBurst_.data(), static_cast<std::size_t>(count)));
}

void LineEditor::moveToEnd() {
  putPendingBurst();
  insertMode_ = false;
  moveTo(length_);
}

bool LineEditor::perform(Action action) {
  switch (action) {
    case Action::Enter: {
      // Pass over the whole line, then back to where the editing position stood.
      int enteredAt = position_;
      moveTo(length_);
      moveTo(enteredAt);
      return true;
    }
    case Action::Backspace:
      backspace();
      break;
    case Action::Delete:
      if (position_ < length_) deleteCharacters(position_, 1);
      break;
    case Action::Left:
      if (position_ > 0) moveTo(position_ - 1);
      break;
    case Action::Right:
      // Decided on the line as typed so far, which is why the burst went in first.
      if (position_ < length_) {
        moveTo(position_ + 1);
      } else {
        type(' ');
      }
      break;
    case Action::Home:
      moveTo(0);
      break;
    case Action::End:
      moveTo(length_);
      break;
    case Action::WordLeft:
      moveTo(previousWordStart());
      break;
    case Action::WordRight:
      moveTo(nextWordStart());
      break;
    case Action::DeleteToEnd:
      deleteCharacters(position_, length_ - position_);
      break;
    case Action::DeleteLine:
      deleteCharacters(0, length_);
      break;
    case Action::Tab: {
      auto count = static_cast<std::size_t>(kTabWidth - position_ % kTabWidth);
      putIntoLine(std::span<const char>(kTabBlanks).first(count));
      break;
    }
    case Action::ToggleInsert:
      insertMode_ = !insertMode_;
      break;
    case Action::ToggleKeyRow:
      screen_.toggleKeyRow();
      break;
    case Action::Break:
      moveTo(length_);
      throw BreakKeyPressed{};
    case Action::Beep:
      screen_.beep();
      break;
    case Action::Type:
    case Action::EndInsert:
    case Action::Silent:
      break;
  }
  return false;
}

void LineEditor::type(char character) {
  if (burstLength_ == kBurstCapacity) putPendingBurst();
  pendingBurst_[static_cast<std::size_t>(burstLength_++)] = character;
}

// All or nothing: a burst that would make the line too long is refused whole.
void LineEditor::putIntoLine(std::span<const char> characters) {
  int count = static_cast<int>(characters.size());
  int newLength = insertMode_ ? length_ + count : std::max(length_, position_ + count);
  if (newLength > kMaxLength) {
    screen_.beep();
    return;
  }
  int oldPosition = position_;
  int oldLength = length_;
  auto at = line_.begin() + position_;
  if (insertMode_) std::copy_backward(at, line_.begin() + length_, line_.begin() + length_ + count);
  std::copy(characters.begin(), characters.end(), at);
  length_ = newLength;
  position_ += count;
  showChange(oldPosition, oldPosition, oldLength);
}

void LineEditor::backspace() {
  if (length_ == 0) return;
  // At position 0 the character at the position goes instead.
  deleteCharacters(position_ > 0 ? position_ - 1 : 0, 1);
}

// Removes `count` characters from `from` on; the editing position goes to `from`.
void LineEditor::deleteCharacters(int from, int count) {
  int oldPosition = position_;
  int oldLength = length_;
  std::copy(line_.begin() + from + count, line_.begin() + length_, line_.begin() + from);
  length_ -= count;
  position_ = from;
  showChange(from, oldPosition, oldLength);
}

// Back by stepping over cells; forward by writing the characters passed over, so that a
// wrap or a scroll happens exactly as when they were typed.
void LineEditor::moveTo(int target) {
  if (target < position_) {
    stepBack(position_ - target);
  } else {
    writeLine(position_, target);
  }
  position_ = target;
}

int LineEditor::previousWordStart() const {
  int at = position_;
  while (at > 0 && !isWordCharacter(line_[static_cast<std::size_t>(at - 1)])) --at;
  while (at > 0 && isWordCharacter(line_[static_cast<std::size_t>(at - 1)])) --at;
  return at;
}

int LineEditor::nextWordStart() const {
  int at = position_;
  while (at < length_ && isWordCharacter(line_[static_cast<std::size_t>(at)])) ++at;
  while (at < length_ && !isWordCharacter(line_[static_cast<std::size_t>(at)])) ++at;
  return at;
}

// Rewrites the line from its first changed position, blanks the cells it no longer covers,
// and walks back to the editing position. The print cursor comes from `oldPosition`'s cell.
void LineEditor::showChange(int firstChanged, int oldPosition, int oldLength) {
  stepBack(oldPosition - firstChanged);
  writeLine(firstChanged, length_);
  for (int cell = length_; cell < oldLength; ++cell) screen_.putChar(' ');
  stepBack(std::max(length_, oldLength) - position_);
}

void LineEditor::writeLine(int from, int to) {
  if (from >= to) return;
  for (char c :
       text().substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from))) {
    screen_.putChar(static_cast<std::uint8_t>(c));
  }
}

// A step back from column 1 goes to column 80 of the row above; one from the pending
// column 81 to column 80 of the same row.
void LineEditor::stepBack(int cells) {
  for (int step = 0; step < cells; ++step) {
    int row = screen_.printRow();
    int column = screen_.printColumn();
    if (column == 1) {
      screen_.setPrintCursor(row - 1, kScreenColumns);
    } else {
      screen_.setPrintCursor(row, column - 1);
    }
  }
}
