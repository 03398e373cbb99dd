#pragma once

#include <vterm.h>

#include "terminal_screen.h"

// The cursor's look, which the emulator reports only through callbacks.
struct CursorLook {
  bool visible = true;
  int shape = 0;
  bool blinking = true;
};

// One cell of the emulator's screen as it shows; rows and columns are 1-based.
CellLook emulatorCell(VTerm* terminal, int row, int column);

// What the emulator shows, with its cursor.
TerminalScreen emulatorScreen(VTerm* terminal, const CursorLook& cursor);
