/*
 * Keeps the screen a test wants as two parallel arrays, one of characters and one of PC attribute
 * bytes, and reports where a live session departs from it. Writes go through one range-checked
 * index, so a test that draws outside the grid gets an exception. The comparison reads the
 * session's screen as it stands and does not wait for output.
 */
#include "harness/expected_screen.h"

#include <cstdio>
#include <stdexcept>

#include "harness/pty_session.h"

namespace {

std::string describeAttribute(std::optional<std::uint8_t> attribute) {
  if (!attribute) return "(not a PC colour pair)";
  char text[8];
  std::snprintf(text, sizeof text, "%02Xh", *attribute);
  return text;
}

// Printable ASCII is quoted and anything else shown by code point, so a blank with attribute 07h
// reads "' ' 07h" and a box-drawing line reads "U+2500 07h".
std::string describeCell(char32_t character, std::optional<std::uint8_t> attribute) {
  char text[16];
  if (character >= 0x20 && character < 0x7F) {
    std::snprintf(text, sizeof text, "'%c'", static_cast<char>(character));
  } else {
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(character));
  }
  return text + (" " + describeAttribute(attribute));
}

}  // namespace

// Cells start as blanks in 07h, colour 7 on colour 0.
ExpectedScreen::ExpectedScreen(int rows, int columns)
    : rows_(rows),
      columns_(columns),
      characters_(static_cast<std::size_t>(rows * columns), ' '),
      attributes_(static_cast<std::size_t>(rows * columns), 0x07) {}

std::size_t ExpectedScreen::index(int row, int column) const {
  if (row < 1 || row > rows_ || column < 1 || column > columns_) {
    throw std::out_of_range("no such cell in the expected screen");
  }
  // Row by row from 1-based coordinates: with 80 columns, row 2 column 3 is 80 + 2 = 82.
  return static_cast<std::size_t>((row - 1) * columns_ + (column - 1));
}

// Both columns are included, and a last column before the first changes nothing.
void ExpectedScreen::fill(int row, int firstColumn, int lastColumn, std::uint8_t attribute) {
  for (int column = firstColumn; column <= lastColumn; ++column) {
    characters_[index(row, column)] = ' ';
    attributes_[index(row, column)] = attribute;
  }
}

// Each byte takes one cell, with no wrapping: text running past the last column throws after the
// cells before it have been written.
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

std::string screenDifferences(const PtySession& session, const ExpectedScreen& expected,
                              int limit) {
  std::string report;
  int found = 0;
  for (int row = 1; row <= expected.rows(); ++row) {
    for (int column = 1; column <= expected.columns(); ++column) {
      const char32_t shownCharacter = session.cell(row, column).character;
      const std::optional<std::uint8_t> shownAttribute = session.attribute(row, column);
      const char wantedCharacter = expected.character(row, column);
      const std::uint8_t wantedAttribute = expected.attribute(row, column);
      // The cast keeps bytes from 80h up from turning negative. An empty shown attribute equals no
      // wanted one, so colours outside the palette count as a difference.
      if (shownCharacter == static_cast<unsigned char>(wantedCharacter) &&
          shownAttribute == wantedAttribute) {
        continue;
      }
      // Counting goes on past the limit so that the closing line can give the remainder: 23
      // differences with a limit of 20 end in "and 3 more cells".
      if (++found > limit) continue;
      report += "row " + std::to_string(row) + " column " + std::to_string(column) +
                ": expected " + describeCell(static_cast<unsigned char>(wantedCharacter),
                                             wantedAttribute) +
                ", shown " + describeCell(shownCharacter, shownAttribute) + "\n";
    }
  }
  if (found > limit) report += "and " + std::to_string(found - limit) + " more cells\n";
  return report;
}
