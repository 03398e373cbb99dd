#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "harness/pc_palette.h"

// One cell as the terminal shows it. Colours are as seen: swapped already under reverse video.
struct CellLook {
  std::array<char32_t, 6> characters{};  // ends at the first 0; an erased cell holds a blank
  int width = 1;                         // 0 for the right half of a double-width character
  Rgb foreground;
  Rgb background;
  int foregroundEntry = -1;  // the palette entry the colour was given as, -1 when not one
  int backgroundEntry = -1;
  bool bold = false;
  bool blink = false;

  bool isBlank() const { return characters[0] == U' ' && characters[1] == 0; }
};

// A blank shows only its background; any other cell shows all it has.
bool looksAlike(const CellLook& a, const CellLook& b);

// What a terminal shows at one moment, with the state that shapes the next update.
// Rows and columns are 1-based.
struct TerminalScreen {
  int rows = 0;
  int columns = 0;
  std::vector<CellLook> cells;  // row by row
  int cursorRow = 1;
  int cursorColumn = 1;
  bool cursorVisible = true;
  int cursorShape = 0;
  bool cursorBlinking = true;

  const CellLook& at(int row, int column) const {
    return cells[static_cast<std::size_t>((row - 1) * columns + column - 1)];
  }
};
