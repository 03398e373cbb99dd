#pragma once

#include <algorithm>
#include <cstddef>

// The lengths of the sequences the least bytes are counted over.

inline std::size_t digits(int value) {
  std::size_t count = 1;
  for (; value >= 10; value /= 10) ++count;
  return count;
}

// "\e[nX", "\e[nb" and the like, with n left out when it is 1.
inline std::size_t stepLength(int count) { return count == 1 ? 3 : 3 + digits(count); }

// Characters written (or one repeated, "\e[nb") over `count` cells.
inline std::size_t passLength(int count) {
  return std::min(static_cast<std::size_t>(count), stepLength(count));
}
