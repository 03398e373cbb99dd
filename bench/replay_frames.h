#pragma once

#include <filesystem>
#include <vector>

#include "console/screen_display.h"

// One of the editor's frames, held by value, as the references are given it: the PC cells and
// the cursor. Its shape is not in the file: ncurses cannot set it.
struct ReplayFrame {
  CellBuffer cells{};
  bool cursorVisible = false;
  int cursorRow = 1;
  int cursorColumn = 1;
  CursorShape cursorShape = CursorShape::BottomLine;

  ScreenFrame view() const { return {cells, cursorVisible, cursorShape, cursorRow, cursorColumn}; }
  bool operator==(const ReplayFrame& other) const {
    return cells == other.cells && cursorVisible == other.cursorVisible &&
           (!cursorVisible || (cursorRow == other.cursorRow && cursorColumn == other.cursorColumn &&
                               cursorShape == other.cursorShape));
  }
};

void writeReplayFrames(const std::filesystem::path& path, const std::vector<ReplayFrame>& frames);
std::vector<ReplayFrame> readReplayFrames(const std::filesystem::path& path);
