// The program's entry: picks the terminal or in-memory screen and the key source, runs the
// editor, and turns every ending into the exit status, with the terminal given back by the
// destructors on the way out.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string_view>

#include "command_line/load_command.h"
#include "console/keyboard.h"
#include "console/text_screen.h"
#include "editor/surface.h"
#include "platform/posix_file_system.h"
#include "platform/posix_listing_input.h"
#include "platform/redirected_key_source.h"
#include "platform/signal_events.h"
#include "platform/terminal.h"
#include "platform/terminal_display.h"
#include "platform/terminal_key_source.h"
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

std::unique_ptr<ScreenDisplay> makeDisplay(Terminal* terminal) {
  if (terminal != nullptr) return std::make_unique<TerminalDisplay>(*terminal);
  return std::make_unique<NoDisplay>();
}

constexpr int kUsageStatus = 2;

// `--load [-v | --verbose] [LISTING]`, the arguments after `--load` starting at `argv[2]`.
int load(int argc, char** argv) {
  bool verbose = false;
  const char* listing = nullptr;
  for (int index = 2; index < argc; ++index) {
    std::string_view argument = argv[index];
    if (argument == "-v" || argument == "--verbose") {
      verbose = true;
    } else if (listing != nullptr || (argument.size() > 1 && argument.front() == '-')) {
      std::fprintf(stderr, "surface: --load takes -v, --verbose and one LISTING, not '%s'\n",
                   argv[index]);
      return kUsageStatus;
    } else {
      listing = argv[index];
    }
  }
  // A write past the file size limit then fails with EFBIG and is reported, instead of the
  // signal ending the program with the tiles written so far untold.
  std::signal(SIGXFSZ, SIG_IGN);
  PosixListingInput input;
  PosixFileSystem files;
  return runLoad(listing, verbose, input, files, std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string_view(argv[1]) == "--load") return load(argc, argv);
  signal_events::install();
  std::unique_ptr<Terminal> terminal = Terminal::open();
  if (terminal && terminalTooSmall(*terminal)) return 1;
  if (terminal) terminal->enterRawMode();

  std::unique_ptr<ScreenDisplay> display = makeDisplay(terminal.get());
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
  try {
    try {
      editor.run();
    } catch (const RunError& error) {
      return report.reportFailure(error);
    } catch (const BreakKeyPressed&) {
      return report.endOnBreak();
    }
  } catch (const ProgramEnd& end) {
    return end.exitStatus;
  } catch (const RunError&) {
    return 1;  // the report itself could not finish (a failing close)
  }
}
