#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "harness/pty_session.h"
#include "terminal_screen.h"

struct VTerm;
struct VTermScreen;

using BenchClock = std::chrono::steady_clock;

// A program in a fresh pseudo-terminal, read back by a terminal emulator, that notes when each
// piece of output arrived. The time is taken as the read returns, before the emulator parses
// the bytes, so that the emulator's own work is never part of a measured latency.
class TimedTerminal {
 public:
  explicit TimedTerminal(const SessionOptions& options);
  ~TimedTerminal();
  TimedTerminal(const TimedTerminal&) = delete;
  TimedTerminal& operator=(const TimedTerminal&) = delete;

  pid_t pid() const { return pid_; }
  // Just before the program was started.
  BenchClock::time_point launchedAt() const { return launchedAt_; }

  // Types the bytes; returns the moment just before they were written.
  BenchClock::time_point send(std::string_view bytes);

  // Takes in output until `shown` holds and then nothing more arrives for `quiet`; returns
  // when the last byte arrived. Throws when `shown` already holds before any new output, when
  // it does not hold within `timeout`, or when the program ends first.
  BenchClock::time_point waitForUpdate(const std::function<bool()>& shown,
                                       std::chrono::milliseconds quiet,
                                       std::chrono::milliseconds timeout);

  std::size_t bytesReceived() const { return received_; }
  std::string text(int row, int column, int length) const;
  CellLook cell(int row, int column) const;
  TerminalScreen frame() const;
  std::string screenText() const;

 private:
  // Reads what is waiting, noting when the last piece arrived; false once the program has
  // closed the terminal.
  bool readAvailable(BenchClock::time_point& arrival);
  // Reads until the output pauses, then lets the emulator take it in.
  bool readBurst(BenchClock::time_point& arrival);
  void writeReply(std::string_view bytes);
  friend struct TimedTerminalCallbacks;

  int master_ = -1;
  pid_t pid_ = -1;
  BenchClock::time_point launchedAt_;
  VTerm* terminal_ = nullptr;
  VTermScreen* screen_ = nullptr;
  bool cursorVisible_ = true;
  int cursorShape_ = 0;
  bool cursorBlinking_ = true;
  int rows_;
  int columns_;
  std::size_t received_ = 0;
  std::string unparsed_;
};
