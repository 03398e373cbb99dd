#pragma once

#include "runtime/run_error.h"

// The code of the RunError that `operation` raises, or 0 when it raises none.
template <typename Operation>
int codeRaisedBy(Operation operation) {
  try {
    operation();
  } catch (const RunError& error) {
    return error.code();
  }
  return 0;
}

constexpr int codeOf(ErrorCode code) { return static_cast<int>(code); }
