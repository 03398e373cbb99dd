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

// Absolute cursor moves by 0-based row and column, the terminal's own for every cell.
class CursorAddresses {
 public:
  using Address = std::function<std::string(int row, int column)>;

  CursorAddresses() = default;
  explicit CursorAddresses(const Address& address);

  std::string_view operator()(int row, int column) const {
    return everyCell_[static_cast<std::size_t>(row * kScreenColumns + column)];
  }
  void appendTo(std::string& out, int row, int column) const { out += (*this)(row, column); }
  std::size_t longest() const { return everyCell_.longest(); }

 private:
  SequenceList everyCell_;  // by row * columns + column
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
  // Relative moves by n cells (index n, 1-79 or 1-24; index 0 is empty); by one cell the
  // shorter of the terminal's single step and its counted move.
  SequenceList right;
  SequenceList left;
  SequenceList up;
  SequenceList down;
  // Moves to a 0-based column in the row, or row in the column; empty where the terminal has none.
  SequenceList toColumn;
  SequenceList toRow;
  std::string carriageReturn;
  // One row down, the column kept: the session has the tty send every byte as written, so a
  // line feed reaches the terminal as one.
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
