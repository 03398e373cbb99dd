#include "platform/windows/terminal/console_display.h"

#include <algorithm>
#include <cstdio>

namespace {

// How much of the cell the cursor fills, in percent: a line at the bottom, or half the cell.
constexpr DWORD kBottomLineSize = 25;
constexpr DWORD kLowerHalfSize = 50;
constexpr WORD kNoticeAttribute = 0x07;
constexpr COORD kBufferSize{kScreenColumns, kScreenRows};

// The smallest rectangle of cells whose character or attribute differ.
struct ChangedArea {
  int top = kScreenRows;
  int bottom = -1;
  int left = kScreenColumns;
  int right = -1;
  bool empty() const { return bottom < top; }
};

ChangedArea changedArea(const CellBuffer& now, const CellBuffer& before, bool beforeValid) {
  ChangedArea area;
  for (int row = 0; row < kScreenRows; ++row) {
    for (int column = 0; column < kScreenColumns; ++column) {
      const int at = (row * kScreenColumns + column) * 2;
      if (beforeValid && now[at] == before[at] && now[at + 1] == before[at + 1]) continue;
      area.top = std::min(area.top, row);
      area.bottom = row;
      area.left = std::min(area.left, column);
      area.right = std::max(area.right, column);
    }
  }
  return area;
}

}  // namespace

void ConsoleDisplay::present(const ScreenFrame& frame) {
  const ConsoleWindow window = console_.window();
  if (!window.holdsScreen()) {
    showSmallWindowNotice(window);
    return;
  }
  if (window.top != shownWindow_.top || window.left != shownWindow_.left) shownValid_ = false;
  shownWindow_ = window;
  drawChangedCells(frame.cells, window);
  placeCursor(frame, window);
}

// The console sounds the bell for the character 7 as a PC's does.
void ConsoleDisplay::ringBell() {
  DWORD written = 0;
  WriteConsoleW(console_.output(), L"\a", 1, &written, nullptr);
}

// The console has no blinking: bit 7 brightens the background, as a PC shows it with
// blinking turned off.
void ConsoleDisplay::drawChangedCells(const CellBuffer& cells, const ConsoleWindow& window) {
  const ChangedArea area = changedArea(cells, shown_, shownValid_);
  if (area.empty()) return;
  for (int row = area.top; row <= area.bottom; ++row) {
    for (int column = area.left; column <= area.right; ++column) {
      const int cell = row * kScreenColumns + column;
      cells_[cell].Char.UnicodeChar = characters_.of(cells[cell * 2]);
      cells_[cell].Attributes = cells[cell * 2 + 1];
    }
  }
  SMALL_RECT region{static_cast<SHORT>(window.left + area.left),
                    static_cast<SHORT>(window.top + area.top),
                    static_cast<SHORT>(window.left + area.right),
                    static_cast<SHORT>(window.top + area.bottom)};
  const COORD from{static_cast<SHORT>(area.left), static_cast<SHORT>(area.top)};
  if (WriteConsoleOutputW(console_.output(), cells_.data(), kBufferSize, from, &region)) {
    shown_ = cells;
    shownValid_ = true;
  }
}

void ConsoleDisplay::placeCursor(const ScreenFrame& frame, const ConsoleWindow& window) {
  const CursorState wanted{frame.cursorVisible, frame.cursorShape,
                           static_cast<SHORT>(window.top + frame.cursorRow - 1),
                           static_cast<SHORT>(window.left + frame.cursorColumn - 1)};
  if (cursorKnown_ && wanted == cursor_) return;
  if (!cursorKnown_ || wanted.visible != cursor_.visible || wanted.shape != cursor_.shape) {
    const CONSOLE_CURSOR_INFO shape{wanted.shape == CursorShape::LowerHalf ? kLowerHalfSize
                                                                           : kBottomLineSize,
                                    wanted.visible ? TRUE : FALSE};
    SetConsoleCursorInfo(console_.output(), &shape);
  }
  if (wanted.visible &&
      (!cursorKnown_ || wanted.row != cursor_.row || wanted.column != cursor_.column)) {
    SetConsoleCursorPosition(console_.output(), COORD{wanted.column, wanted.row});
  }
  cursor_ = wanted;
  cursorKnown_ = true;
}

// Blanks what the screen covered of the window and writes two lines at its top left, in
// light grey on black, the cursor hidden.
void ConsoleDisplay::showSmallWindowNotice(const ConsoleWindow& window) {
  if (!shownValid_ && cursorKnown_ && !cursor_.visible && window.rows == shownWindow_.rows &&
      window.columns == shownWindow_.columns) {
    return;  // the notice for this size is up already
  }
  char lines[2][kScreenColumns + 1];
  const int lengths[2] = {std::snprintf(lines[0], sizeof lines[0],
                                        "surface needs a window of at least %d x %d;",
                                        kScreenColumns, kScreenRows),
                          std::snprintf(lines[1], sizeof lines[1], "this one is %d x %d.",
                                        window.columns, window.rows)};
  const int rows = std::min(window.rows, kScreenRows);
  const int columns = std::min(window.columns, kScreenColumns);
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      const bool inLine = row < 2 && column < lengths[row];
      CHAR_INFO& cell = cells_[row * kScreenColumns + column];
      cell.Char.UnicodeChar = inLine ? static_cast<wchar_t>(lines[row][column]) : L' ';
      cell.Attributes = kNoticeAttribute;
    }
  }
  if (rows > 0 && columns > 0) {
    SMALL_RECT region{window.left, window.top, static_cast<SHORT>(window.left + columns - 1),
                      static_cast<SHORT>(window.top + rows - 1)};
    WriteConsoleOutputW(console_.output(), cells_.data(), kBufferSize, COORD{0, 0}, &region);
  }
  const CONSOLE_CURSOR_INFO hidden{kBottomLineSize, FALSE};
  SetConsoleCursorInfo(console_.output(), &hidden);
  cursor_ = CursorState{false, CursorShape::BottomLine, -1, -1};
  cursorKnown_ = true;
  shownValid_ = false;
  shownWindow_ = window;
}
