#include "runtime/diagnostic_line.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "runtime/error_numbers.h"

namespace {

TEST(DiagnosticLine, NamesTheCallTheTileTheFileAndTheSystemsReason) {
  struct Case {
    SystemCause cause;
    ErrorCode code;
    const char* line;
  };
  const Case cases[] = {
      {{"write", "surface.dat", 1024, EFBIG},
       ErrorCode::DiskFull,
       "surface: cannot write tile 1024 of surface.dat: File too large"},
      {{"open", "surface.dat", -1, EISDIR},
       ErrorCode::PathFileAccessError,
       "surface: cannot open surface.dat: Is a directory"},
      {{"read", "surface.dat", 0, EIO},
       ErrorCode::DeviceIoError,
       "surface: cannot read tile 0 of surface.dat: Input/output error"},
      {{"open", "other.dat", -1, ENOENT},
       ErrorCode::FileNotFound,
       "surface: cannot open other.dat: No such file or directory"},
      // A short write gives no error number: the report's message stands in for it.
      {{"write", "surface.dat", 1024, 0},
       ErrorCode::DiskFull,
       "surface: cannot write tile 1024 of surface.dat: Disk full"},
      // A write fault has no error number of the C library's to give its reason.
      {{"write", "surface.dat", 5, kDeviceFaultError},
       ErrorCode::DeviceFault,
       "surface: cannot write tile 5 of surface.dat: Device fault"},
      // Errors some C libraries have no number for, named alike on every system.
      {{"open", "surface.dat", -1, ENOMEDIUM},
       ErrorCode::DiskNotReady,
       "surface: cannot open surface.dat: No medium found"},
      {{"read", "surface.dat", 3, EMEDIUMTYPE},
       ErrorCode::DiskMediaError,
       "surface: cannot read tile 3 of surface.dat: Wrong medium type"},
      {{"write", "surface.dat", 7, EDQUOT},
       ErrorCode::DiskFull,
       "surface: cannot write tile 7 of surface.dat: Disk quota exceeded"},
      // No system call behind it.
      {{}, ErrorCode::InputPastEndOfFile, "surface: Input past end of file"},
      {{}, ErrorCode::Overflow, "surface: Overflow"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(diagnosticLine(RunError(c.code, c.cause)), c.line);
  }
}

// Each case: the text, and the lines it becomes.
TEST(ConsoleLines, BreakAtBlanksSoThatNoLineFillsTheConsolesRow) {
  const std::string fits(kConsoleLineWidth, 'a');
  const std::string word(kConsoleLineWidth - 4, 'w');
  const struct {
    const char* name;
    std::string text;
    std::string lines;
  } cases[] = {
      {"short", "surface: short", "surface: short\n"},
      {"exactly the width", fits, fits + "\n"},
      {"one past it, at a blank", word + " abc def", word + " abc\ndef\n"},
      {"its own line ends kept", "one\ntwo", "one\ntwo\n"},
      {"a word longer than a line cut", fits + "bc d", fits + "\nbc d\n"},
      {"a long line after a short one", "x\n" + word + " abc def", "x\n" + word + " abc\ndef\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(consoleLines(c.text), c.lines) << c.name;
  }
}

}  // namespace
