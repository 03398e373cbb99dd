#pragma once

#include <stdexcept>

// Why the program cannot start; told on standard error before the terminal or console is taken.
class StartFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
