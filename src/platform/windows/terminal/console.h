#pragma once

#include <windows.h>

#include <memory>

#include "console/screen_display.h"
#include "platform/windows/io/standard_streams.h"

// A console window's size in cells, and where its top left cell sits in the screen buffer.
struct ConsoleWindow {
  int rows = 0;
  int columns = 0;
  SHORT top = 0;
  SHORT left = 0;
  bool holdsScreen() const { return rows >= kScreenRows && columns >= kScreenColumns; }
};

// The console the program draws on and reads keys from. The session
// (platform/windows/io/console_session) takes it and gives it back.
class Console {
 public:
  // Standard output if it is a console, else the console's screen buffer when standard input
  // is one; nullptr when neither is a console.
  static std::unique_ptr<Console> open(const StandardStreams& streams);
  ~Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // The console's input, or nullptr when standard input is redirected.
  HANDLE input() const { return input_; }
  HANDLE output() const { return output_; }
  // The visible part of the screen buffer; 0 × 0 when the console does not tell it.
  ConsoleWindow window() const;

 private:
  Console(HANDLE input, HANDLE output, bool ownsOutput)
      : input_(input), output_(output), ownsOutput_(ownsOutput) {}

  HANDLE input_;
  HANDLE output_;
  bool ownsOutput_;
};
