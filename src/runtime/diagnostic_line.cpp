#include "runtime/diagnostic_line.h"

#include <cstring>

#include "runtime/error_numbers.h"
#include "runtime/printable_text.h"

std::string causeLine(const SystemCause& cause, const char* message) {
  std::string line = "surface: cannot ";
  line += cause.operation;
  line += ' ';
  if (cause.tile >= 0) line += "tile " + std::to_string(cause.tile) + " of ";
  line += printableText(cause.fileName);
  line += ": ";
  if (cause.error == kDeviceFaultError) {
    line += messageForCode(static_cast<int>(ErrorCode::DeviceFault));  // no C library names it
  } else if (cause.error != 0) {
    line += std::strerror(cause.error);
  } else {
    line += cause.refusal != nullptr ? cause.refusal : message;
  }
  return line;
}

std::string diagnosticLine(const RunError& error) {
  if (error.cause().operation == nullptr) return std::string("surface: ") + error.what();
  return causeLine(error.cause(), error.what());
}
