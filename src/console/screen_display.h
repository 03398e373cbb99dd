#pragma once

#include <array>
#include <cstdint>

inline constexpr int kScreenColumns = 80;
inline constexpr int kScreenRows = 25;
// Character byte, then attribute byte, for each cell row by row from the top left.
inline constexpr int kCellBytes = 2;
inline constexpr int kRowBytes = kScreenColumns * kCellBytes;
inline constexpr int kCellBufferSize = kRowBytes * kScreenRows;
using CellBuffer = std::array<std::uint8_t, kCellBufferSize>;

enum class CursorShape { BottomLine, LowerHalf };

// What the screen shows at one moment.
struct ScreenFrame {
  const CellBuffer& cells;
  bool cursorVisible;
  CursorShape cursorShape;
  int cursorRow;     // 1-25
  int cursorColumn;  // 1-80
};

// Where the text screen's frames are shown: a terminal, or nothing at all.
class ScreenDisplay {
 public:
  virtual ~ScreenDisplay() = default;
  // Shows the frame; a display that already shows part of it draws only what changed.
  virtual void present(const ScreenFrame& frame) = 0;
  // Sounds the bell (shows nothing).
  virtual void ringBell() = 0;
};

// The screen kept in memory only, for runs without a terminal.
class NoDisplay final : public ScreenDisplay {
 public:
  void present(const ScreenFrame&) override {}
  void ringBell() override {}
};
