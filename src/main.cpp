// The program's entry: picks the terminal or in-memory screen and the key source, runs the
// editor, and turns every ending into the exit status, with the terminal given back by the
// destructors on the way out.
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <new>

#include "console/keyboard.h"
#include "console/text_screen.h"
#include "editor/surface.h"
#include "platform/posix_file_system.h"
#include "platform/redirected_key_source.h"
#include "platform/terminal.h"
#include "platform/terminal_display.h"
#include "platform/terminal_key_source.h"
#include "platform/terminal_session.h"
#include "runtime/failure_report.h"
#include "runtime/program_end.h"
#include "runtime/run_error.h"

namespace {

bool terminalTooSmall(const Terminal& terminal) {
  if (terminal.columns() >= kScreenColumns && terminal.rows() >= kScreenRows) return false;
  std::fprintf(stderr, "surface: needs a terminal of at least %d x %d, this one is %d x %d\n",
               kScreenColumns, kScreenRows, terminal.columns(), terminal.rows());
  return true;
}

std::unique_ptr<KeySource> makeKeySource(Terminal* terminal) {
  if (terminal != nullptr && isatty(STDIN_FILENO)) {
    return std::make_unique<TerminalKeySource>(terminal->descriptor(),
                                               terminal->eraseCharacter());
  }
  return std::make_unique<RedirectedKeySource>(STDIN_FILENO);
}

std::unique_ptr<ScreenDisplay> makeDisplay(Terminal* terminal, TerminalSession& session) {
  if (terminal != nullptr) return std::make_unique<TerminalDisplay>(*terminal, session);
  return std::make_unique<NoDisplay>();
}

int runEditor(Editor& editor, FailureReport& report) {
  try {
    try {
      editor.run();
    } catch (const RunError& error) {
      return report.reportFailure(error);
    } catch (const std::bad_alloc&) {
      return report.reportFailure(RunError(ErrorCode::OutOfMemory));
    } catch (const BreakKeyPressed&) {
      return report.endOnBreak();
    }
  } catch (const ProgramEnd& end) {
    return end.exitStatus;
  } catch (const RunError&) {
    return 1;  // the report itself could not finish (a failing close)
  }
}

// Everything is made, and every handler installed, before the terminal is taken: a failure
// up to then is told on standard error with the terminal as it was.
int run() {
  TerminalSession session;
  std::unique_ptr<Terminal> terminal = Terminal::open();
  if (terminal && terminalTooSmall(*terminal)) return 1;

  std::unique_ptr<ScreenDisplay> display = makeDisplay(terminal.get(), session);
  std::unique_ptr<KeySource> keys = makeKeySource(terminal.get());
  TextScreen screen(*display);
  Keyboard keyboard(screen, *keys);
  PosixFileSystem files;
  Editor editor(screen, keyboard, files);

  const bool outputIsTerminal = isatty(STDOUT_FILENO);
  FailureReport report(screen, *keys,
                       outputIsTerminal ? ReportOutput::Screen : ReportOutput::StandardOutput,
                       outputIsTerminal && isatty(STDIN_FILENO),
                       [&editor] { editor.surfaceTable().close(); });
  if (terminal) session.take(*terminal);
  return runEditor(editor, report);
}

}  // namespace

int main() {
  try {
    return run();
  } catch (const ProgramEnd& end) {
    return end.exitStatus;  // a signal while the terminal was being taken
  } catch (const StartFailure& failure) {
    std::fprintf(stderr, "surface: %s\n", failure.what());
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "surface: out of memory\n");
  }
  return 1;
}
