#include "runtime/diagnostic_line.h"

#include <cstring>

#include "runtime/error_numbers.h"
#include "runtime/printable_text.h"

namespace {

// The reason for a stand-in error number, in the words of Linux's C library; nullptr for a
// system's own number, which strerror names.
const char* standInReason(int error) {
  if (error < kFirstStandInError) return nullptr;
  switch (error) {
    case kDeviceFaultError:
      return messageForCode(static_cast<int>(ErrorCode::DeviceFault));
    case EDQUOT:
      return "Disk quota exceeded";
    case ENOMEDIUM:
      return "No medium found";
    case EMEDIUMTYPE:
      return "Wrong medium type";
    default:
      return nullptr;
  }
}

}  // namespace

std::string causeLine(const SystemCause& cause, const char* message) {
  std::string line = "surface: cannot ";
  line += cause.operation;
  line += ' ';
  if (cause.tile >= 0) line += "tile " + std::to_string(cause.tile) + " of ";
  line += printableText(cause.fileName);
  line += ": ";
  if (const char* reason = standInReason(cause.error)) {
    line += reason;
  } else if (cause.error != 0) {
    line += std::strerror(cause.error);
  } else {
    line += cause.refusal != nullptr ? cause.refusal : message;
  }
  return line;
}

std::string diagnosticLine(const RunError& error) {
  // causeLine appends the operation unchecked, so a null one must stop here.
  if (error.cause().operation == nullptr) return std::string("surface: ") + error.what();
  return causeLine(error.cause(), error.what());
}

namespace {

// One line of the text, without its line end, at most kConsoleLineWidth long, taken off the
// front of `text` with the blank it was broken at.
std::string_view takeConsoleLine(std::string_view& text) {
  std::size_t end = text.find('\n');
  std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
  if (end == std::string_view::npos) end = text.size();
  if (end > kConsoleLineWidth) {
    std::size_t blank = text.rfind(' ', kConsoleLineWidth);
    end = blank == std::string_view::npos || blank == 0 ? kConsoleLineWidth : blank;
    next = end == blank ? end + 1 : end;
  }
  std::string_view line = text.substr(0, end);
  text.remove_prefix(next);
  return line;
}

}  // namespace

std::string consoleLines(std::string_view text) {
  std::string lines;
  do {
    lines += takeConsoleLine(text);
    lines += '\n';
  } while (!text.empty());
  return lines;
}
