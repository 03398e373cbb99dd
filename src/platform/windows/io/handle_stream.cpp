#include "platform/windows/io/handle_stream.h"

#include <cerrno>

#include "platform/windows/io/console_wait.h"
#include "platform/windows/io/windows_errors.h"

void HandleStream::write(std::string_view text) {
  while (!text.empty()) {
    DWORD written = 0;
    const BOOL done = WriteFile(handle_, text.data(), static_cast<DWORD>(text.size()), &written,
                                nullptr);
    const DWORD error = done ? 0 : GetLastError();
    console_wait::endOnConsoleEnding();
    if (done && written > 0) {
      text.remove_prefix(written);
      continue;
    }
    if (failure_ == 0) failure_ = done ? EIO : errorNumberOfTransfer(error);
    return;
  }
}
