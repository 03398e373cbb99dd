#pragma once

#include <array>
#include <string>
#include <vector>

#include "console/screen_display.h"

// Finds a terminal capability by its terminfo name: its string (parameterised ones in
// terminfo's notation), or nullptr when the terminal has none.
using CapabilityLookup = const char* (*)(const char* name);

// The usual xterm strings, for a terminal whose description is missing or incomplete.
const char* xtermCapability(const char* name);

// Every control sequence the display and the terminal's restore need, worked out once so that
// drawing a frame only copies them.
struct TerminalSequences {
  std::string clearScreen;  // also homes the cursor
  std::string hideCursor;
  std::string showCursor;
  std::array<std::string, 2> cursorShapes;  // by CursorShape; empty when shapes cannot change
  std::string defaultCursorShape;           // likewise
  std::string resetAttributes;
  std::string autowrapOff;
  std::string autowrapOn;
  std::string bell;
  // Absolute moves by 0-based row and column, and relative moves by n cells (index n, 1-79 or
  // 1-24; index 0 is empty).
  std::vector<std::string> cursorAddresses;
  std::array<std::string, kScreenColumns> right;
  std::array<std::string, kScreenColumns> left;
  std::array<std::string, kScreenRows> up;
  std::array<std::string, kScreenRows> down;

  const std::string& cursorAddress(int row, int column) const {
    return cursorAddresses[row * kScreenColumns + column];
  }
  const std::string& cursorShape(CursorShape shape) const {
    return cursorShapes[static_cast<int>(shape)];
  }
};

TerminalSequences buildTerminalSequences(CapabilityLookup lookup);
