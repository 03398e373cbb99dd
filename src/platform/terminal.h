#pragma once

#include <termios.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>

#include "platform/frame_renderer.h"

// A terminal the screen cannot be drawn on: one without cursor addressing.
struct UnusableTerminal : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The terminal the program draws on and reads keys from: its settings, its size and what it
// can show. While in raw mode it is given back on every ending, a crash or a stop included.
class Terminal {
 public:
  // Standard output if it is a terminal, else standard input; nullptr when neither is one.
  // Throws UnusableTerminal when it cannot address the cursor.
  static std::unique_ptr<Terminal> open();

  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  int descriptor() const { return descriptor_; }
  int rows() const;
  int columns() const;
  std::uint8_t eraseCharacter() const { return savedSettings_.c_cc[VERASE]; }
  const DisplayCapabilities& capabilities() const { return capabilities_; }

  // Keys arrive byte by byte, unechoed and untranslated (Enter as 13, Ctrl+J as 10, Ctrl+C
  // and Ctrl+Z as bytes); autowrap is off so that the bottom right cell can be drawn.
  void enterRawMode();
  // Puts the settings back, resets the colours and shows the cursor in its default shape;
  // the window's content stays. Does nothing when not in raw mode.
  void restore();

  // Writes all the bytes.
  void write(const char* bytes, std::size_t length);

 private:
  Terminal(int descriptor, const termios& settings, DisplayCapabilities capabilities);

  int descriptor_;
  termios savedSettings_;
  DisplayCapabilities capabilities_;
  bool raw_ = false;
};
