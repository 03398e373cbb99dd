#pragma once

#include <cstdint>
#include <string_view>

#include "console/screen_display.h"
#include "runtime/numbers.h"

// The 80 x 25 colour text screen: the cell buffer, the print cursor, the current colour and
// the scrolling area of rows 1-24. Frames go to a display only when `present` is called.
class TextScreen {
 public:
  explicit TextScreen(ScreenDisplay& display);

  void clear();
  void setColor(int foreground, int background);  // RunError "Illegal function call" out of range
  void setPosition(int row, int column);          // likewise
  void printText(std::string_view text, bool withLineEnd);
  void printNumber(Real value, bool withLineEnd);
  void tabTo(int column);
  void selectCellBuffer();
  void setCellAttribute(std::uint16_t offset, std::uint8_t value);
  void putChar(std::uint8_t code);
  void lineEnd();
  void showCursor(bool insertShape);
  void hideCursor();
  void toggleKeyRow();
  void beep();

  // The restoring steps of the normal end (key row off, cursor shown), presented.
  void finish();
  // The normal end: `finish`, then unwinds to main with exit status 0.
  [[noreturn]] void endProgram();

  // Hands the current frame to the display.
  void present();

  int printRow() const { return printRow_; }
  int printColumn() const { return printColumn_; }
  // Moves the print cursor directly, as the line editor does when it steps back.
  void setPrintCursor(int row, int column);

  std::uint8_t attribute() const { return attribute_; }
  bool keyRowShown() const { return keyRowShown_; }
  bool cursorVisible() const { return cursorVisible_; }
  CursorShape cursorShape() const { return cursorShape_; }
  const CellBuffer& cells() const { return cells_; }

 private:
  void printItem(std::string_view text);
  void scrollUp();
  void blankRow(int row);
  void drawBottomRow();
  void placeCursorAtPrintCursor();

  ScreenDisplay& display_;
  CellBuffer cells_;
  int printRow_ = 1;
  int printColumn_ = 1;
  std::uint8_t attribute_ = 0x07;
  bool cursorVisible_ = false;
  CursorShape cursorShape_ = CursorShape::BottomLine;
  int cursorRow_ = 1;
  int cursorColumn_ = 1;
  bool keyRowShown_ = false;
};
