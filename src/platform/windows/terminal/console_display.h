#pragma once

#include <windows.h>

#include <array>

#include "console/screen_display.h"
#include "platform/windows/terminal/cp437_characters.h"
#include "platform/windows/terminal/console.h"

// Shows the text screen's frames at the top left of a console window: each frame's changed
// cells with one WriteConsoleOutputW of the rectangle that holds them, the PC attribute byte
// as the console's own. A window made smaller than the screen shows a notice instead; the
// editor goes on taking keys, and the window made large enough again shows the screen whole.
class ConsoleDisplay final : public ScreenDisplay {
 public:
  explicit ConsoleDisplay(const Console& console) : console_(console) {}

  void present(const ScreenFrame& frame) override;
  void ringBell() override;

 private:
  struct CursorState {
    bool visible = true;
    CursorShape shape = CursorShape::BottomLine;
    SHORT row = -1;
    SHORT column = -1;
    bool operator==(const CursorState&) const = default;
  };

  void drawChangedCells(const CellBuffer& cells, const ConsoleWindow& window);
  void placeCursor(const ScreenFrame& frame, const ConsoleWindow& window);
  void showSmallWindowNotice(const ConsoleWindow& window);

  const Console& console_;
  Cp437Characters characters_;
  std::array<CHAR_INFO, kScreenColumns * kScreenRows> cells_{};
  CellBuffer shown_{};
  // Whether `shown_` is what the window shows; not before the first frame, nor after a
  // notice or a move of the window within the screen buffer.
  bool shownValid_ = false;
  ConsoleWindow shownWindow_;
  CursorState cursor_;
  bool cursorKnown_ = false;
};
