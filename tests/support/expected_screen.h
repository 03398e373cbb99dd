#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// What a test expects on the screen: a character and a PC attribute byte for every cell.
// Rows and columns are 1-based; every cell starts as a blank in light grey on black.
class ExpectedScreen {
 public:
  explicit ExpectedScreen(int rows = 25, int columns = 80);

  // Blanks in `attribute` over columns first-last of the row.
  void fill(int row, int firstColumn, int lastColumn, std::uint8_t attribute);
  // The text from the column on, one cell per byte (the program's texts are ASCII).
  void put(int row, int column, std::string_view text, std::uint8_t attribute);
  // Changes the attribute only, as the highlight does.
  void recolor(int row, int firstColumn, int lastColumn, std::uint8_t attribute);

  int rows() const { return rows_; }
  int columns() const { return columns_; }
  char character(int row, int column) const { return characters_[index(row, column)]; }
  std::uint8_t attribute(int row, int column) const { return attributes_[index(row, column)]; }

 private:
  std::size_t index(int row, int column) const;

  int rows_;
  int columns_;
  std::string characters_;
  std::vector<std::uint8_t> attributes_;
};
