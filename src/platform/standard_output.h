#pragma once

#include <string_view>

#include "runtime/failure_report.h"

// The report's plain lines to a redirected standard output. A pipe nobody reads holds the
// program only until a terminating signal.
class StandardOutput final : public PlainOutput {
 public:
  void write(std::string_view text) override;
};
