#include "platform/windows/terminal/console.h"

std::unique_ptr<Console> Console::open(const StandardStreams& streams) {
  HANDLE input = streams.inputIsConsole ? streams.input : nullptr;
  if (streams.outputIsConsole) {
    return std::unique_ptr<Console>(new Console(input, streams.output, false));
  }
  if (input == nullptr) return nullptr;
  HANDLE output = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                              nullptr);
  if (output == INVALID_HANDLE_VALUE) return nullptr;
  return std::unique_ptr<Console>(new Console(input, output, true));
}

Console::~Console() {
  if (ownsOutput_) CloseHandle(output_);
}

ConsoleWindow Console::window() const {
  CONSOLE_SCREEN_BUFFER_INFO information{};
  if (!GetConsoleScreenBufferInfo(output_, &information)) return {};
  const SMALL_RECT& shown = information.srWindow;
  return {shown.Bottom - shown.Top + 1, shown.Right - shown.Left + 1, shown.Top, shown.Left};
}
