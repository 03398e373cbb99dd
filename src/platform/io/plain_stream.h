#pragma once

#include <string_view>

#include "runtime/plain_output.h"

// Plain text to standard output or standard error when it is no terminal: the report's lines,
// the line after it. A pipe nobody reads holds the program only until a terminating signal.
class PlainStream final : public PlainOutput {
 public:
  explicit PlainStream(int descriptor);
  // A terminating signal ends it only while it waits, before a piece is written.
  void write(std::string_view text) override;
  void writeWhileEnding(std::string_view text) override;
  // The error number of the first write that failed, 0 while none has.
  int failure() const { return failure_; }

 private:
  int descriptor_;
  int failure_ = 0;
  // A descriptor open for reading only would never be found writable.
  bool writable_;
};
