#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

class TextScreen;
class KeySource;
class RunError;

// Where the report goes: onto the screen from the print cursor when standard output is the
// terminal, else to standard output as plain lines.
enum class ReportOutput { Screen, StandardOutput };

// How a failure or the break key ends the program: the report, every file closed, the prompt
// that waits for a key (only when both standard input and output are the terminal).
class FailureReport {
 public:
  FailureReport(TextScreen& screen, KeySource& keys, ReportOutput output, bool promptForKey,
                std::function<void()> closeFiles);

  // Writes the report of the failure and ends; returns the exit status for main.
  int reportFailure(const RunError& error);
  // Writes "*Break*" behind the typed text and ends; returns the exit status for main.
  int endOnBreak();

  static constexpr std::uint16_t kModuleSegment = 0x1F6C;

 private:
  void write(std::string_view text);
  void writeLineEnd();
  void finishFailureEnding();

  TextScreen& screen_;
  KeySource& keys_;
  ReportOutput output_;
  bool promptForKey_;
  std::function<void()> closeFiles_;
};
