#include "console/text_screen.h"

#include <algorithm>
#include <cstring>

#include "console/number_text.h"
#include "runtime/program_end.h"
#include "runtime/run_error.h"

namespace {

constexpr int kScrollRows = 24;
// Column 81 means the row is full but the line change still waits, so filling the last cell of row
// 24 does not scroll by itself.
constexpr int kPendingColumn = kScreenColumns + 1;

int cellOffset(int row, int column) { return (row - 1) * kRowBytes + (column - 1) * kCellBytes; }

}  // namespace

TextScreen::TextScreen(ScreenDisplay& display) : display_(display) {
  for (int offset = 0; offset < kCellBufferSize; offset += 2) {
    cells_[offset] = ' ';
    cells_[offset + 1] = 0x07;
  }
}

void TextScreen::clear() {
  for (int row = 1; row <= kScrollRows; ++row) blankRow(row);
  drawBottomRow();
  printRow_ = 1;
  printColumn_ = 1;
}

void TextScreen::setColor(int foreground, int background) {
  if (foreground < 0 || foreground > 31 || background < 0 || background > 15) {
    throw RunError(ErrorCode::IllegalFunctionCall);
  }
  int blink = foreground >= 16 ? 0x80 : 0;
  // Backgrounds 8-15 fold onto 0-7, since the top bit of the byte is the blink: colours 20 and 1
  // give 16 + 4 + 128 = 0x94.
  attribute_ = static_cast<std::uint8_t>((background % 8) * 16 + foreground % 16 + blink);
}

void TextScreen::setPosition(int row, int column) {
  int lastRow = keyRowShown_ ? kScrollRows : kScreenRows;
  if (row < 1 || row > lastRow || column < 1 || column > kScreenColumns) {
    throw RunError(ErrorCode::IllegalFunctionCall);
  }
  printRow_ = row;
  printColumn_ = column;
}

void TextScreen::printText(std::string_view text, bool withLineEnd) {
  printItem(text);
  if (withLineEnd) lineEnd();
}

void TextScreen::printNumber(Real value, bool withLineEnd) {
  NumberText text = numberToText(value);
  text.append(' ');
  printText(text.view(), withLineEnd);
}

void TextScreen::tabTo(int column) {
  // Columns past 80 wrap, so 100 means 20. A full row stands at column 81, beyond every target,
  // and so starts a new row first.
  int target = column <= 0 ? 1 : (column - 1) % kScreenColumns + 1;
  if (printColumn_ > target) {
    lineEnd();
  }
  while (printColumn_ < target) putChar(' ');
}

void TextScreen::selectCellBuffer() {
  // The cell buffer is our own memory: there is only one to select.
}

void TextScreen::setCellAttribute(std::uint16_t offset, std::uint8_t value) {
  if (offset < kCellBufferSize) cells_[offset] = value;
}

void TextScreen::putChar(std::uint8_t code) {
  if (printColumn_ == kPendingColumn) lineEnd();
  int offset = cellOffset(printRow_, printColumn_);
  cells_[offset] = code;
  cells_[offset + 1] = attribute_;
  ++printColumn_;
}

void TextScreen::lineEnd() {
  printColumn_ = 1;
  // Row 25 also comes here: a line end there scrolls the area above and goes on in row 24.
  if (printRow_ >= kScrollRows) {
    scrollUp();
    printRow_ = kScrollRows;
  } else {
    ++printRow_;
  }
}

void TextScreen::showCursor(bool insertShape) {
  cursorVisible_ = true;
  cursorShape_ = insertShape ? CursorShape::LowerHalf : CursorShape::BottomLine;
  placeCursorAtPrintCursor();
}

void TextScreen::hideCursor() { cursorVisible_ = false; }

void TextScreen::toggleKeyRow() {
  keyRowShown_ = !keyRowShown_;
  drawBottomRow();
}

void TextScreen::beep() { display_.ringBell(); }

void TextScreen::finish() {
  if (keyRowShown_) toggleKeyRow();
  showCursor(false);
  present();
}

void TextScreen::endProgram() {
  finish();
  throw ProgramEnd{0};
}

void TextScreen::present() {
  display_.present(ScreenFrame{cells_, cursorVisible_, cursorShape_, cursorRow_, cursorColumn_});
}

void TextScreen::setPrintCursor(int row, int column) {
  printRow_ = row;
  printColumn_ = column;
}

void TextScreen::printItem(std::string_view text) {
  int cellsLeft = kPendingColumn - printColumn_;
  // An item too long for the rest of the row moves down whole: at column 75 six characters fit,
  // seven do not. At column 1 moving would gain nothing, so longer text wraps in putChar.
  if (static_cast<int>(text.size()) > cellsLeft && printColumn_ != 1) lineEnd();
  for (char c : text) putChar(static_cast<std::uint8_t>(c));
}

void TextScreen::scrollUp() {
  std::memmove(cells_.data(), cells_.data() + kRowBytes, (kScrollRows - 1) * kRowBytes);
  blankRow(kScrollRows);
}

void TextScreen::blankRow(int row) {
  for (int column = 1; column <= kScreenColumns; ++column) {
    int offset = cellOffset(row, column);
    cells_[offset] = ' ';
    cells_[offset + 1] = attribute_;
  }
}

void TextScreen::drawBottomRow() {
  blankRow(kScreenRows);
  if (!keyRowShown_) return;
  // Ten 8-column fields, each starting with its number.
  for (int field = 1; field <= 10; ++field) {
    // Fields start at columns 1, 9 and so on to 73. Only character bytes are written, as blankRow
    // has just set the colours.
    int offset = cellOffset(kScreenRows, 8 * field - 7);
    if (field == 10) {
      cells_[offset] = '1';
      cells_[offset + 2] = '0';
    } else {
      cells_[offset] = static_cast<std::uint8_t>('0' + field);
    }
  }
}

void TextScreen::placeCursorAtPrintCursor() {
  // In the pending state the next character goes to column 1 of the next row.
  if (printColumn_ == kPendingColumn) {
    // On row 24 the next character would scroll first, so the cursor waits at column 80 instead.
    bool nextRowExists = printRow_ < kScrollRows;
    cursorRow_ = nextRowExists ? printRow_ + 1 : printRow_;
    cursorColumn_ = nextRowExists ? 1 : kScreenColumns;
  } else {
    cursorRow_ = printRow_;
    cursorColumn_ = printColumn_;
  }
}
