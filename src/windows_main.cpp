// The program's entry on Windows: an option's answer, or the editor on the console or
// in-memory screen and the key source it picks, every ending turned into the exit status, with
// the console given back by the destructors on the way out.
#include <memory>
#include <optional>

#include "command_line/arguments.h"
#include "editor_start.h"
#include "platform/windows/io/console_session.h"
#include "platform/windows/io/handle_stream.h"
#include "platform/windows/io/standard_streams.h"
#include "platform/windows/io/windows_file_system.h"
#include "platform/windows/io/windows_input_file.h"
#include "platform/windows/keys/console_key_source.h"
#include "platform/windows/keys/handle_key_source.h"
#include "platform/windows/terminal/console.h"
#include "platform/windows/terminal/console_display.h"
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

// The console, none when standard input and output are both redirected, and its session.
class ConsolePlatform final : public EditorPlatform {
 public:
  explicit ConsolePlatform(const StandardStreams& streams)
      : streams_(streams), standardOutput_(streams.output), standardError_(streams.error) {}

  FileSystem& files() override { return files_; }
  bool open() override;
  ScreenDisplay& display() override { return *display_; }
  KeySource& keys() override { return *keys_; }
  PlainOutput* plainOutput() override {
    return streams_.outputIsConsole ? nullptr : &standardOutput_;
  }
  bool promptForKey() override { return streams_.outputIsConsole && streams_.inputIsConsole; }
  void take() override {
    if (console_) session_->take(console_->input(), console_->output());
  }
  void giveBack() override { session_->restore(); }
  PlainOutput& standardError() override { return standardError_; }
  int outputFailure() const override { return standardOutput_.failure(); }

 private:
  const StandardStreams& streams_;
  WindowsFileSystem files_;
  std::optional<ConsoleSession> session_;
  std::unique_ptr<Console> console_;
  std::unique_ptr<ScreenDisplay> display_;
  std::unique_ptr<KeySource> keys_;
  HandleStream standardOutput_;
  HandleStream standardError_;
};

bool ConsolePlatform::open() {
  session_.emplace();
  console_ = Console::open(streams_);
  if (console_ && consoleTooSmall(*console_)) return false;
  display_ = makeDisplay(console_.get());
  keys_ = makeKeySource(console_.get(), streams_);
  return true;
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
  return runEditorToTheEnd([&streams] { return std::make_unique<ConsolePlatform>(streams); },
                           command.viewOnly ? TableUse::View : TableUse::Edit)
      .exitStatus;
}
