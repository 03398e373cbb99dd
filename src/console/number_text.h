#pragma once

#include <cstdint>
#include <string_view>

#include "runtime/numbers.h"

// The text of a number: a sign character, then at most 7 significant digits; 2-13 characters.
class NumberText {
 public:
  std::string_view view() const { return {chars_, length_}; }
  void append(char c) { chars_[length_++] = c; }

 private:
  char chars_[16] = {};
  std::uint8_t length_ = 0;
};

NumberText numberToText(Real value);
