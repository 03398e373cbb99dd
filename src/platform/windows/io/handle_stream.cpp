#include "platform/windows/io/handle_stream.h"

#include <cerrno>

#include "platform/windows/io/console_wait.h"
#include "platform/windows/io/windows_errors.h"

void HandleStream::write(std::string_view text) {
  while (!text.empty()) {
    DWORD written = 0;
    const BOOL done =
        WriteFile(handle_, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    if (done && written > 0) {
      text.remove_prefix(written);
      continue;
    }
    const DWORD error = done ? 0 : GetLastError();
    console_wait::endOnConsoleEnding();
    if (failure_ == 0) failure_ = done ? EIO : errorNumberOfTransfer(error);
    return;
  }
}

// The system ends the process a few seconds after the console closed, whatever it waits on.
void HandleStream::writeWhileEnding(std::string_view text) {
  DWORD written = 0;
  while (!text.empty() &&
         WriteFile(handle_, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
         written > 0) {
    text.remove_prefix(written);
  }
}
