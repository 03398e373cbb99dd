#pragma once

#include <cstddef>

#include "screen_frame.h"

// Where the cursor stands; after a character in the last column the terminal waits to wrap,
// and the next character goes to the first column of the next row.
struct CursorPlace {
  int row = 1;
  int column = 1;
  bool wrapPending = false;
};

// The fewest bytes that bring the cursor from `from` to where the next character lands on
// (row, column) of a rows x columns screen: absolute moves ("\e[r;cH", "\e[rd", "\e[cG"),
// relative ones ("\e[nA".."\e[nD", "\e[nE", "\e[nF"), carriage return, line feed, backspace,
// "\eM" and "\eE", and characters written (or one repeated) over the cells in between, to be
// written again later. Tab stops, scrolling and insertion are not used.
std::size_t leastMoveBytes(const CursorPlace& from, int row, int column, int rows, int columns);

// The fewest bytes any update from `before` to `after` can take, a bound that no real update
// goes below, over the moves above, SGR changes from the current pen (only the parts that
// differ, or a reset to the terminal's default colours and the parts that differ from those;
// colours in 24-bit form or as the fixed 256-colour entry that is exactly the colour),
// characters, repeats ("\e[nb") of the character just written over cells that show it
// afterwards, erasing in the current background ("\e[nX", "\e[K", "\e[1K", "\e[2K", "\e[J",
// "\e[1J", "\e[2J") and the cursor's look. How it is counted is set out in least_bytes.cpp.
std::size_t leastUpdateBytes(const ScreenFrame& before, const ScreenFrame& after);
