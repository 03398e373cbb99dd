#pragma once

#include <windows.h>

#include <string_view>

#include "runtime/plain_output.h"

// Plain text to standard output or standard error when it is no console: the report's
// lines, the line after it. A pipe nobody reads holds the program only until the console
// asks it to end (the handler cancels the write).
class HandleStream final : public PlainOutput {
 public:
  explicit HandleStream(HANDLE handle) : handle_(handle) {}
  // The console's ending ends it only when a write fails (the handler cancels it).
  void write(std::string_view text) override;
  void writeWhileEnding(std::string_view text) override;
  // The error number of the first write that failed, 0 while none has.
  int failure() const { return failure_; }

 private:
  HANDLE handle_;
  int failure_ = 0;
};
