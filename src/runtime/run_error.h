#pragma once

#include <cstdint>
#include <exception>

// The failure codes the program can meet; each has its fixed message.
enum class ErrorCode : int {
  IllegalFunctionCall = 5,
  Overflow = 6,
  OutOfMemory = 7,
  DeviceFault = 25,
  FileNotFound = 53,
  DeviceIoError = 57,
  DiskFull = 61,
  InputPastEndOfFile = 62,
  BadRecordNumber = 63,
  TooManyFiles = 67,
  DeviceUnavailable = 68,
  PermissionDenied = 70,
  DiskNotReady = 71,
  DiskMediaError = 72,
  PathFileAccessError = 75,
  PathNotFound = 76,
};

// The message of a failure code; "Unprintable error" for a code without one.
const char* messageForCode(int code);

// The system call behind a failure, for the plain line on standard error after the report.
struct SystemCause {
  const char* operation = nullptr;  // "open", "read", ...; nullptr when no call failed
  const char* fileName = nullptr;
  std::int32_t tile = -1;         // the tile the call was about, or -1 for the file as a whole
  int error = 0;                  // the system's error number, 0 when it gave none
  const char* refusal = nullptr;  // why the program itself refused, when no call failed
};

// A failed operation. Raised where the operation fails and caught only at the top level,
// where the failure report shows its message and the place it was raised. The place comes
// from the compiler's builtins, which every compiler we build with offers.
class RunError : public std::exception {
 public:
  explicit RunError(ErrorCode code, const char* file = __builtin_FILE(),
                    unsigned line = __builtin_LINE());
  RunError(ErrorCode code, const SystemCause& cause, const char* file = __builtin_FILE(),
           unsigned line = __builtin_LINE());
  RunError(int code, const char* file, unsigned line);

  int code() const { return code_; }
  const SystemCause& cause() const { return cause_; }
  const char* what() const noexcept override { return messageForCode(code_); }
  // Tells the places of raising apart; the same for the same place in every build.
  std::uint16_t callSite() const { return callSite_; }

 private:
  int code_;
  std::uint16_t callSite_;
  SystemCause cause_;
};
