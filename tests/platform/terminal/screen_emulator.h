#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "console/screen_display.h"

// A small terminal that understands exactly the sequences the display may send, for checking
// what a terminal would show after them. Anything else is a test failure.
// Colours compare by what they show: a fixed entry of the 256-colour palette (16-255) is the
// same colour as its 24-bit form.
struct EmulatedColour {
  enum class Kind { Default, Ansi, Indexed, Rgb };
  Kind kind = Kind::Default;
  int value = 0;  // Ansi 0-15 (8-15 the bright ones), Indexed 0-255, Rgb 0xRRGGBB
  bool operator==(const EmulatedColour& other) const;
};

struct EmulatedPen {
  EmulatedColour foreground;
  EmulatedColour background;
  bool bold = false;
  bool blink = false;
  bool operator==(const EmulatedPen&) const = default;
};

struct EmulatedCell {
  std::string glyph;  // empty when erased: it shows as a blank
  EmulatedPen pen;
};

class ScreenEmulator {
 public:
  ScreenEmulator();

  void feed(std::string_view bytes);

  const EmulatedCell& cell(int row, int column) const {  // 1-based
    return cells_[(row - 1) * kScreenColumns + (column - 1)];
  }
  int cursorRow() const { return row_ + 1; }
  int cursorColumn() const { return column_ + 1; }
  bool cursorVisible() const { return cursorVisible_; }
  int cursorShape() const { return cursorShape_; }  // DECSCUSR number, -1 never set
  const EmulatedPen& pen() const { return pen_; }
  int clears() const { return clears_; }
  int bells() const { return bells_; }

 private:
  void controlSequence(std::string_view bytes, std::size_t& index);
  void selectGraphicRendition(const std::vector<int>& parameters);
  void moveBy(int rows, int columns);
  void erase(int first, int count);
  void eraseInRow(int count);
  void repeatLast(int count);
  void put(std::string glyph);

  std::vector<EmulatedCell> cells_;
  int row_ = 0;
  int column_ = 0;
  bool pastLastColumn_ = false;
  std::string last_;  // the character written last, which a repeat writes again
  EmulatedPen pen_;
  bool cursorVisible_ = true;
  int cursorShape_ = -1;
  int clears_ = 0;
  int bells_ = 0;
};
