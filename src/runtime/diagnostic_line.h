#pragma once

#include <string>

#include "runtime/run_error.h"

// The plain line for standard error that says what a failure report leaves out: "surface:
// cannot <operation> [tile <N> of ]<file>: <the system's reason>", without a line end. The
// reason is the report's message when the system gave none.
std::string causeLine(const SystemCause& cause, const char* message);

// A failure that no system call caused is named by its message alone: "surface: Overflow".
std::string diagnosticLine(const RunError& error);
