#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/screen_display.h"

// Short sequences by index, kept in one buffer: two thousand cursor moves as separate strings
// would take four times the memory.
class SequenceList {
 public:
  void append(std::string_view sequence);
  std::string_view operator[](std::size_t index) const {
    std::size_t start = index == 0 ? 0 : ends_[index - 1];
    return std::string_view(text_).substr(start, ends_[index] - start);
  }
  std::size_t longest() const;

 private:
  std::string text_;
  std::vector<std::uint32_t> ends_;
};

// Absolute cursor moves by 0-based row and column. When the terminal takes the two as decimal
// numbers between fixed texts, as nearly every one does, only the texts are kept and a move is
// written when asked for; any other form is worked out for every cell once.
class CursorAddresses {
 public:
  using Address = std::function<std::string(int row, int column)>;

  CursorAddresses() = default;
  // From the terminal's moves, asked for a few cells when they have the decimal form.
  explicit CursorAddresses(const Address& address);

  // Inline: the renderer measures many more moves than it writes.
  std::size_t length(int row, int column) const {
    if (!decimal_) return everyCell_[static_cast<std::size_t>(row * kScreenColumns + column)].size();
    return fixedLength_ + digitsOf(row + origin_) + digitsOf(column + origin_);
  }
  void appendTo(std::string& out, int row, int column) const;
  std::size_t longest() const;
  bool decimal() const { return decimal_; }

 private:
  bool fitsDecimalForm(const Address& address, int row, int column);
  static std::size_t digitsOf(int number) { return number >= 100 ? 3 : number >= 10 ? 2 : 1; }

  bool decimal_ = false;
  std::string prefix_, middle_, suffix_;
  std::size_t fixedLength_ = 0;  // of the three
  int origin_ = 0;             // what the top left is numbered
  bool columnFirst_ = false;
  SequenceList everyCell_;     // by row * columns + column, when not decimal
};

// Every control sequence the display and the terminal's restore need, worked out once so that
// drawing a frame only copies them. The renderer gets them as data: only the terminal knows
// where they come from.
struct TerminalSequences {
  std::string clearScreen;  // also homes the cursor
  std::string hideCursor;
  std::string showCursor;
  std::array<std::string, 2> cursorShapes;  // by CursorShape; empty when shapes cannot change
  std::string defaultCursorShape;           // likewise
  std::string resetAttributes;
  std::string autowrapOff;
  std::string autowrapOn;
  std::string bell;
  CursorAddresses cursorAddresses;
  // Relative moves by n cells (index n, 1-79 or 1-24; index 0 is empty).
  SequenceList right;
  SequenceList left;
  SequenceList up;
  SequenceList down;
  // Moves to a 0-based column in the row, or row in the column; empty where the terminal has none.
  SequenceList toColumn;
  SequenceList toRow;
  std::string carriageReturn;
  // One row down; as a line feed the terminal's driver may add a carriage return, so it is only
  // used before one.
  std::string lineDown;
  // Erasing fills with the current background only where the terminal says so (bce); elsewhere
  // it would show the terminal's own colours, so these stay empty.
  bool erasesInBackground = false;
  std::string eraseLine;         // to the end of the row
  SequenceList eraseCharacters;  // by count, index n 1-80, the cursor staying
  // What follows a character to have it cover n cells in all (index n, 2-80); empty entries
  // where the terminal cannot repeat.
  SequenceList repeats;

  const std::string& cursorShape(CursorShape shape) const {
    return cursorShapes[static_cast<int>(shape)];
  }
};
