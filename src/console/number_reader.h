#pragma once

#include <string_view>

#include "runtime/numbers.h"

// Why a typed line holds no number.
enum class Rejection { None, WithoutMessage, Overflow, TypeMismatch };

struct NumberReading {
  Real value = 0;
  Rejection rejection = Rejection::None;

  bool accepted() const { return rejection == Rejection::None; }
  // The message written before "Redo from start"; empty when there is none.
  std::string_view message() const;
};

// Reads a typed line as one number: leading blanks, then an "&H", "&O" or "&" integer or a
// decimal number (blanks allowed inside it), one optional type marker, and blanks only.
// Two choices of our own: hexadecimal and octal digits beyond 32 bits keep only the low
// 32 bits, and a value too small for a normal single keeps what rounding gives it (a
// subnormal, or zero).
NumberReading readNumber(std::string_view line);
