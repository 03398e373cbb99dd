/*
 * Stores the expected screen as two parallel row-major arrays, characters and attributes, which
 * share one bounds-checked index.
 */
#include "support/expected_screen.h"

#include <stdexcept>

ExpectedScreen::ExpectedScreen(int rows, int columns)
    : rows_(rows),
      columns_(columns),
      characters_(static_cast<std::size_t>(rows * columns), ' '),
      attributes_(static_cast<std::size_t>(rows * columns), 0x07) {}

// Turns a 1-based cell into an offset: row 2, column 1 of 80 columns gives 80. Without the column
// check, text running past a row's end would silently continue in the next row; instead it throws,
// with the cells before it already written.
std::size_t ExpectedScreen::index(int row, int column) const {
  if (row < 1 || row > rows_ || column < 1 || column > columns_) {
    throw std::out_of_range("no such cell in the expected screen");
  }
  return static_cast<std::size_t>((row - 1) * columns_ + (column - 1));
}

void ExpectedScreen::fill(int row, int firstColumn, int lastColumn, std::uint8_t attribute) {
  for (int column = firstColumn; column <= lastColumn; ++column) {
    characters_[index(row, column)] = ' ';
    attributes_[index(row, column)] = attribute;
  }
}

void ExpectedScreen::put(int row, int column, std::string_view text, std::uint8_t attribute) {
  for (char character : text) {
    characters_[index(row, column)] = character;
    attributes_[index(row, column)] = attribute;
    ++column;
  }
}

void ExpectedScreen::recolor(int row, int firstColumn, int lastColumn, std::uint8_t attribute) {
  for (int column = firstColumn; column <= lastColumn; ++column) {
    attributes_[index(row, column)] = attribute;
  }
}
