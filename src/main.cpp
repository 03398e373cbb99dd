// The program's entry: an option's answer, or the editor on the terminal or in-memory screen
// and the key source it picks, every ending turned into the exit status or the signal's death,
// with the terminal given back by the destructors on the way out.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "command_line/arguments.h"
#include "editor_start.h"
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
#include "shell_modes.h"

namespace {

bool terminalTooSmall(const Terminal& terminal) {
  const WindowSize size = terminal.windowSize();
  return windowTooSmall("a terminal", size.columns, size.rows);
}

std::unique_ptr<KeySource> makeKeySource(Terminal* terminal) {
  if (terminal != nullptr && isatty(STDIN_FILENO)) {
    return std::make_unique<TerminalKeySource>(terminal->descriptor(), terminal->eraseCharacter(),
                                               terminalKeyTable(terminfoString));
  }
  return std::make_unique<RedirectedKeySource>(STDIN_FILENO);
}

std::unique_ptr<ScreenDisplay> makeDisplay(Terminal* terminal, TerminalSession& session) {
  if (terminal != nullptr) return std::make_unique<TerminalDisplay>(*terminal, session);
  return std::make_unique<NoDisplay>();
}

// The terminal, none when standard input and output are both redirected, and its session.
class TerminalPlatform final : public EditorPlatform {
 public:
  FileSystem& files() override { return files_; }
  bool open() override;
  ScreenDisplay& display() override { return *display_; }
  KeySource& keys() override { return *keys_; }
  PlainOutput* plainOutput() override { return outputIsTerminal_ ? nullptr : &standardOutput_; }
  bool promptForKey() override { return outputIsTerminal_ && isatty(STDIN_FILENO); }
  void take() override {
    if (terminal_) session_->take(terminal_->descriptor(), terminal_->modeBytes());
  }
  void giveBack() override { session_->restore(); }
  PlainOutput& standardError() override { return standardError_; }
  int outputFailure() const override { return standardOutput_.failure(); }

 private:
  PosixFileSystem files_;
  std::optional<TerminalSession> session_;
  std::unique_ptr<Terminal> terminal_;
  std::unique_ptr<ScreenDisplay> display_;
  std::unique_ptr<KeySource> keys_;
  bool outputIsTerminal_ = false;
  // A standard output that was closed is /dev/null for reading only: its writes fail, EBADF.
  PlainStream standardOutput_{STDOUT_FILENO};
  PlainStream standardError_{STDERR_FILENO};
};

bool TerminalPlatform::open() {
  session_.emplace();
  try {
    terminal_ = Terminal::open();
  } catch (const UnusableTerminal& refusal) {
    tellOnStandardError(std::string("surface: cannot draw on this terminal: ") + refusal.what());
    return false;
  }
  if (terminal_ && terminalTooSmall(*terminal_)) return false;
  display_ = makeDisplay(terminal_.get(), *session_);
  keys_ = makeKeySource(terminal_.get());
  outputIsTerminal_ = isatty(STDOUT_FILENO);
  return true;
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
  const ProgramEnd end = runEditorToTheEnd([] { return std::make_unique<TerminalPlatform>(); },
                                           command.viewOnly ? TableUse::View : TableUse::Edit);
  if (end.signalNumber != 0) endBySignal(end.signalNumber);
  return end.exitStatus;
}
