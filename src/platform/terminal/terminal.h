#pragma once

#include <termios.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>

#include "console/screen_display.h"
#include "platform/io/terminal_session.h"
#include "platform/render/display_capabilities.h"

// A terminal the screen cannot be drawn on: one without cursor addressing.
struct UnusableTerminal : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A window's size in cells; 0 × 0 when the terminal does not tell it.
struct WindowSize {
  int rows;
  int columns;
  bool holdsScreen() const { return rows >= kScreenRows && columns >= kScreenColumns; }
};

// The terminal the program draws on and reads keys from: its size and what it can show.
// The session (platform/io/terminal_session) takes it into raw mode and gives it back.
class Terminal {
 public:
  // Standard output if it is a terminal, else standard input, opened anew without blocking for
  // the program's own use; nullptr when neither is one. Throws UnusableTerminal when it cannot
  // address the cursor.
  static std::unique_ptr<Terminal> open();

  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  int descriptor() const { return descriptor_; }
  WindowSize windowSize() const;
  std::uint8_t eraseCharacter() const { return settings_.c_cc[VERASE]; }
  const DisplayCapabilities& capabilities() const { return capabilities_; }
  // For the session: autowrap off while taken, so that the bottom right cell can be drawn;
  // given back with the colours reset, autowrap on and the cursor shown in its default shape.
  TerminalModeBytes modeBytes() const;

  // Writes all the bytes, unless it fails. While the terminal takes nothing it waits, and a
  // terminating signal then ends the program (a window nobody reads must not hold it).
  void write(const char* bytes, std::size_t length);

 private:
  Terminal(int descriptor, bool ownsDescriptor, const termios& settings,
           DisplayCapabilities capabilities);

  int descriptor_;
  bool ownsDescriptor_;
  termios settings_;
  DisplayCapabilities capabilities_;
};
