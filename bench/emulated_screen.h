#pragma once

#include <vterm.h>

#include <string_view>

#include "emulator_frame.h"
#include "terminal_screen.h"

// The emulator the bench reads the screen from, fed bytes directly.
class EmulatedScreen {
 public:
  EmulatedScreen(int rows, int columns);
  ~EmulatedScreen();
  EmulatedScreen(const EmulatedScreen&) = delete;
  EmulatedScreen& operator=(const EmulatedScreen&) = delete;

  void feed(std::string_view bytes);
  TerminalScreen frame() const;
  int cursorRow() const;
  int cursorColumn() const;

 private:
  CursorLook cursor_;  // before the emulator, which reports to it as it starts
  VTerm* terminal_;
};
