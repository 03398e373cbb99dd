#pragma once

#include <cstdio>
#include <cstdlib>

// An invariant of a fuzz target. A broken one aborts, so that libFuzzer keeps the input.
inline void fuzzCheck(bool holds, const char* what, const char* file = __builtin_FILE(),
                      unsigned line = __builtin_LINE()) {
  if (holds) return;
  std::fprintf(stderr, "%s:%u: invariant broken: %s\n", file, line, what);
  std::abort();
}
