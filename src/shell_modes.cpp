#include "shell_modes.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "command_line/commands.h"
#include "command_line/load_command.h"
#include "console/screen_display.h"
#include "runtime/diagnostic_line.h"

// A failed write of standard output (a full disk) fails a run that would have succeeded; a
// reader that went away (`| head -1`) ends it quietly, with the status it would have had,
// as the signal it would have sent ends `cat` without a word.
int failedOutput(int error, int status) {
  if (error == EPIPE) return status;
  std::fprintf(stderr, "surface: write error: %s\n", std::strerror(error));
  return status == 0 ? 1 : status;
}

namespace {

// The output written, flushed and standard output closed, so that no failed write goes unseen.
// One that was closed at start fails its close as it would have, even with nothing written.
int finishOutput(const std::string& output, int status, bool outputWasClosed) {
  errno = 0;
  const bool written = std::fwrite(output.data(), 1, output.size(), stdout) == output.size() &&
                       std::fflush(stdout) == 0;
  int error = errno;
  if (written && !outputWasClosed && std::fclose(stdout) == 0) return status;
  if (written) error = outputWasClosed ? EBADF : errno;
  return failedOutput(error == 0 ? EIO : error, status);
}

}  // namespace

// -C DIR: every mode then works on DIR/surface.dat. A second -C is entered from the first, as
// make, tar and git do.
bool enterDirectory(const Command& command) {
  for (const char* directory : command.directories) {
    if (chdir(directory) == 0) continue;
    std::fprintf(stderr, "%s\n", causeLine({"enter", directory, -1, errno}, "").c_str());
    return false;
  }
  return true;
}

// A table only viewed is never created: a missing one is refused before the terminal is taken.
bool viewedTableExists(FileSystem& files) {
  FileIdentity named;
  SystemResult looked = files.identify("surface.dat", named);
  if (looked.error == 0) return true;
  std::fprintf(stderr, "%s\n", causeLine({"open", "surface.dat", -1, looked.error}, "").c_str());
  return false;
}

bool windowTooSmall(const char* what, int columns, int rows) {
  if (columns >= kScreenColumns && rows >= kScreenRows) return false;
  char refusal[256];
  std::snprintf(refusal, sizeof refusal,
                "surface: needs %s of at least %d x %d, this one is %d x %d\n"
                "(a script runs without one: redirect both standard input and output)",
                what, kScreenColumns, kScreenRows, columns, rows);
  tellOnStandardError(refusal);
  return true;
}

void tellOnStandardError(std::string_view text) { std::fputs(consoleLines(text).c_str(), stderr); }

int runShellMode(const Command& command, InputFile& input, FileSystem& files,
                 bool outputWasClosed) {
  if (command.kind == Command::Kind::Load) {
    std::string errors;
    const int status = runLoad(command.listing, command.verbose, input, files, errors);
    std::fputs(errors.c_str(), stderr);
    return finishOutput("", status, outputWasClosed);
  }
  Outcome outcome = runCommand(command, input);
  std::fputs(outcome.errors.c_str(), stderr);
  return finishOutput(outcome.output, outcome.status, outputWasClosed);
}
