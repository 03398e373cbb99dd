#include "platform/windows/io/handle_stream.h"

#include "platform/windows/io/console_wait.h"

void HandleStream::write(std::string_view text) {
  while (!text.empty()) {
    DWORD written = 0;
    const BOOL done = WriteFile(handle_, text.data(), static_cast<DWORD>(text.size()), &written,
                                nullptr);
    console_wait::endOnConsoleEnding();
    if (!done || written == 0) return;  // errors of the standard output are not detected
    text.remove_prefix(written);
  }
}
