// The program's entry: an option's answer, or the editor: picks the terminal or in-memory
// screen and the key source, runs the editor, and turns every ending into the exit status, with
// the terminal given back by the destructors on the way out.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "command_line/arguments.h"
#include "console/keyboard.h"
#include "console/text_screen.h"
#include "editor/surface.h"
#include "platform/io/plain_stream.h"
#include "platform/io/posix_file_system.h"
#include "platform/io/posix_input_file.h"
#include "platform/io/standard_descriptors.h"
#include "platform/io/terminal_session.h"
#include "platform/keys/redirected_key_source.h"
#include "platform/keys/terminal_key_source.h"
#include "platform/terminal/terminal.h"
#include "platform/terminal/terminal_display.h"
#include "platform/terminal/terminfo_entry.h"
#include "runtime/failure_report.h"
#include "runtime/program_end.h"
#include "shell_modes.h"

namespace {

bool terminalTooSmall(const Terminal& terminal) {
  const WindowSize size = terminal.windowSize();
  return windowTooSmall("a terminal", size.columns, size.rows);
}

std::unique_ptr<KeySource> makeKeySource(Terminal* terminal) {
  if (terminal != nullptr && isatty(STDIN_FILENO)) {
    return std::make_unique<TerminalKeySource>(
        terminal->descriptor(), terminal->eraseCharacter(), terminalKeyTable(terminfoString));
  }
  return std::make_unique<RedirectedKeySource>(STDIN_FILENO);
}

std::unique_ptr<ScreenDisplay> makeDisplay(Terminal* terminal, TerminalSession& session) {
  if (terminal != nullptr) return std::make_unique<TerminalDisplay>(*terminal, session);
  return std::make_unique<NoDisplay>();
}

// Everything is made, and every handler installed, before the terminal is taken: a failure
// up to then is told on standard error with the terminal as it was.
// `outputFailure` is left with the error of a failed write to standard output, else 0.
ProgramEnd startEditor(TableUse use, int& outputFailure) {
  PosixFileSystem files;
  if (use == TableUse::View && !viewedTableExists(files)) return {1};
  TerminalSession session;
  std::unique_ptr<Terminal> terminal;
  try {
    terminal = Terminal::open();
  } catch (const UnusableTerminal& refusal) {
    tellOnStandardError(std::string("surface: cannot draw on this terminal: ") + refusal.what());
    return {1};
  }
  if (terminal && terminalTooSmall(*terminal)) return {1};

  std::unique_ptr<ScreenDisplay> display = makeDisplay(terminal.get(), session);
  std::unique_ptr<KeySource> keys = makeKeySource(terminal.get());
  TextScreen screen(*display);
  Keyboard keyboard(screen, *keys);
  Editor editor(screen, keyboard, files, use);

  const bool outputIsTerminal = isatty(STDOUT_FILENO);
  // A standard output that was closed is /dev/null for reading only: its writes fail, EBADF.
  PlainStream standardOutput(STDOUT_FILENO);
  FailureReport report(screen, *keys, outputIsTerminal ? nullptr : &standardOutput,
                       outputIsTerminal && isatty(STDIN_FILENO),
                       [&editor] { editor.surfaceTable().close(); });
  if (terminal) session.take(terminal->descriptor(), terminal->modeBytes());
  PlainStream standardError(STDERR_FILENO);
  ProgramEnd end = runToTheEnd(editor, report, [&session] { session.restore(); }, standardError);
  outputFailure = standardOutput.failure();
  return end;
}

}  // namespace

int main(int argc, char** argv) {
  const GuardedDescriptors guarded = guardStandardDescriptors();
  if (guarded.error != 0) {
    std::fprintf(stderr, "surface: cannot open /dev/null: %s\n", std::strerror(guarded.error));
    return 1;
  }
  Command command = parseArguments(argc, argv);
  // A write past a size limit then fails with EFBIG and is reported, instead of killing.
  signal(SIGXFSZ, SIG_IGN);
  if (command.kind != Command::Kind::Mistake && !enterDirectory(command)) return 1;
  if (command.kind != Command::Kind::Edit) {
    PosixInputFile input;
    PosixFileSystem files;
    return runShellMode(command, input, files, guarded.outputWasClosed);
  }
  ProgramEnd end;
  int outputFailure = 0;
  try {
    end = startEditor(command.viewOnly ? TableUse::View : TableUse::Edit, outputFailure);
  } catch (const ProgramEnd& signalled) {
    end = signalled;  // a signal while the terminal was being taken
  } catch (const StartFailure& failure) {
    tellOnStandardError(std::string("surface: ") + failure.what());
    return 1;
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "surface: out of memory\n");
    return 1;
  }
  // The session is gone by now, and the terminal given back.
  if (end.signalNumber != 0) endBySignal(end.signalNumber);
  if (outputFailure != 0) return failedOutput(outputFailure, end.exitStatus);
  return end.exitStatus;
}
