#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "runtime/run_error.h"

// The plain line for standard error that says what a failure report leaves out: "surface:
// cannot <operation> [tile <N> of ]<file>: <the system's reason>", without a line end. The
// reason is the report's message when the system gave none.
std::string causeLine(const SystemCause& cause, const char* message);

// A failure that no system call caused is named by its message alone: "surface: Overflow".
std::string diagnosticLine(const RunError& error);

// The widest line standard error gets where it may be an 80-column console: a line that fills
// the row would leave the cursor past its end, where some consoles wrap at once.
inline constexpr std::size_t kConsoleLineWidth = 79;

// The text as lines of at most kConsoleLineWidth characters, each with its line end: broken
// at its line ends and, where a line is longer, at the last blank that fits, so that the
// console never breaks a word; a word longer than a line is cut.
std::string consoleLines(std::string_view text);
