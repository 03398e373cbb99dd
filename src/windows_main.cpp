// The program's entry on Windows: an option's answer, or the editor: picks the console or
// in-memory screen and the key source, runs the editor, and turns every ending into the exit
// status, with the console given back by the destructors on the way out.
#include <cstdio>
#include <memory>
#include <new>
#include <string>

#include "command_line/arguments.h"
#include "console/keyboard.h"
#include "console/text_screen.h"
#include "editor/surface.h"
#include "platform/windows/io/console_session.h"
#include "platform/windows/io/handle_stream.h"
#include "platform/windows/io/standard_streams.h"
#include "platform/windows/io/windows_file_system.h"
#include "platform/windows/io/windows_input_file.h"
#include "platform/windows/keys/console_key_source.h"
#include "platform/windows/keys/handle_key_source.h"
#include "platform/windows/terminal/console.h"
#include "platform/windows/terminal/console_display.h"
#include "runtime/failure_report.h"
#include "runtime/program_end.h"
#include "shell_modes.h"

namespace {

bool consoleTooSmall(const Console& console) {
  const ConsoleWindow window = console.window();
  return windowTooSmall("a console window", window.columns, window.rows);
}

std::unique_ptr<KeySource> makeKeySource(const Console* console, const StandardStreams& streams) {
  if (console != nullptr && console->input() != nullptr) {
    return std::make_unique<ConsoleKeySource>(console->input());
  }
  return std::make_unique<HandleKeySource>(streams.input);
}

std::unique_ptr<ScreenDisplay> makeDisplay(const Console* console) {
  if (console != nullptr) return std::make_unique<ConsoleDisplay>(*console);
  return std::make_unique<NoDisplay>();
}

// Everything is made, and the handler installed, before the console is taken: a failure up
// to then is told on standard error with the console as it was.
// `outputFailure` is left with the error of a failed write to standard output, else 0.
int startEditor(const StandardStreams& streams, TableUse use, int& outputFailure) {
  WindowsFileSystem files;
  if (use == TableUse::View && !viewedTableExists(files)) return 1;
  ConsoleSession session;
  std::unique_ptr<Console> console = Console::open(streams);
  if (console && consoleTooSmall(*console)) return 1;

  std::unique_ptr<ScreenDisplay> display = makeDisplay(console.get());
  std::unique_ptr<KeySource> keys = makeKeySource(console.get(), streams);
  TextScreen screen(*display);
  Keyboard keyboard(screen, *keys);
  Editor editor(screen, keyboard, files, use);

  HandleStream standardOutput(streams.output);
  FailureReport report(screen, *keys, streams.outputIsConsole ? nullptr : &standardOutput,
                       streams.outputIsConsole && streams.inputIsConsole,
                       [&editor] { editor.surfaceTable().close(); });
  if (console) session.take(console->input(), console->output());
  HandleStream standardError(streams.error);
  const int status =
      runToTheEnd(editor, report, [&session] { session.restore(); }, standardError).exitStatus;
  outputFailure = standardOutput.failure();
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  const StandardStreams streams = openStandardStreams();
  Command command = parseArguments(argc, argv);
  if (command.kind != Command::Kind::Mistake && !enterDirectory(command)) return 1;
  if (command.kind != Command::Kind::Edit) {
    WindowsInputFile input;
    WindowsFileSystem files;
    return runShellMode(command, input, files, false);
  }
  int status = 1;
  int outputFailure = 0;
  try {
    status = startEditor(streams, command.viewOnly ? TableUse::View : TableUse::Edit,
                         outputFailure);
  } catch (const ProgramEnd& end) {
    return end.exitStatus;  // the console closed while it was being taken
  } catch (const StartFailure& failure) {
    std::fprintf(stderr, "surface: %s\n", failure.what());
    return 1;
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "surface: out of memory\n");
    return 1;
  }
  if (outputFailure != 0) return failedOutput(outputFailure, status);
  return status;
}
