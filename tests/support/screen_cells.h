#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "console/screen_display.h"

// One cell of a cell buffer, the screen's own or one a display was handed; rows and columns
// from 1.
inline std::size_t characterOffset(int row, int column) {
  return static_cast<std::size_t>((row - 1) * kRowBytes + (column - 1) * kCellBytes);
}

inline std::uint8_t characterAt(const CellBuffer& cells, int row, int column) {
  return cells[characterOffset(row, column)];
}

inline std::uint8_t attributeAt(const CellBuffer& cells, int row, int column) {
  return cells[characterOffset(row, column) + 1];
}

// The characters of `length` cells of a row from the column on.
inline std::string textAt(const CellBuffer& cells, int row, int column, int length) {
  std::string text;
  for (int i = 0; i < length; ++i) text += static_cast<char>(characterAt(cells, row, column + i));
  return text;
}
