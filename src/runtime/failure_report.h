#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string_view>

#include "runtime/plain_output.h"

class TextScreen;
class KeySource;
class RunError;

// How a failure or the break key ends the program: the report, every file closed, the prompt
// that waits for a key (only when both standard input and output are the terminal).
class FailureReport {
 public:
  // `plainOutput`: standard output when it is not the terminal; null: the report goes onto
  // the screen from the print cursor.
  FailureReport(TextScreen& screen, KeySource& keys, PlainOutput* plainOutput, bool promptForKey,
                std::function<void()> closeFiles);

  // Writes the report of the failure and ends; returns the exit status for main.
  int reportFailure(const RunError& error);
  // Writes "*Break*" behind the typed text and ends; returns the exit status for main.
  int endOnBreak();

  static constexpr std::uint16_t kModuleSegment = 0x1F6C;
  // The pause before the prompt's key wait, long enough to let go of a key held down; keys
  // typed before it ends are thrown away.
  static constexpr std::chrono::milliseconds kPause{500};

 private:
  void write(std::string_view text);
  void writeLineEnd();
  void finishFailureEnding();

  TextScreen& screen_;
  KeySource& keys_;
  PlainOutput* plainOutput_;
  bool promptForKey_;
  std::function<void()> closeFiles_;
};
