#pragma once

#include <string_view>

// Standard output when it is not the terminal: the report goes there as plain lines.
class PlainOutput {
 public:
  virtual ~PlainOutput() = default;
  // All of the text, or as much as goes before an error; the error is kept for the end of
  // the run, so that the report itself goes on.
  virtual void write(std::string_view text) = 0;
};
