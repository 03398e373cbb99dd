#pragma once

#include <string_view>

// Standard output when it is not the terminal: the report goes there as plain lines; standard
// error, for the line after it.
class PlainOutput {
 public:
  virtual ~PlainOutput() = default;
  // All of the text, or as much as goes before an error; the error is kept for the end of
  // the run, so that the report itself goes on.
  virtual void write(std::string_view text) = 0;
  // As write, once the program is ending: what ends it is not looked at, and an output that
  // takes nothing for a moment is given up on, so that the ending goes on. Nothing is kept.
  virtual void writeWhileEnding(std::string_view text) = 0;
};
