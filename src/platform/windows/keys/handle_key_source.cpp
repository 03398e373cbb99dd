#include "platform/windows/keys/handle_key_source.h"

#include <cstdint>

#include "platform/windows/io/console_wait.h"

namespace {

constexpr std::size_t kBlockSize = 64 * 1024;

}  // namespace

HandleKeySource::HandleKeySource(HANDLE input) : input_(input), buffer_(kBlockSize) {}

std::optional<KeyEvent> HandleKeySource::takeKey() {
  console_wait::endOnConsoleEnding();
  if (next_ == end_ && !refill()) return std::nullopt;
  return KeyEvent{static_cast<std::uint8_t>(buffer_[next_++]), 0};
}

void HandleKeySource::pause(std::chrono::milliseconds duration) {
  console_wait::sleepFor(duration);
}

// Reads the next block; false at the end of the input (a pipe's writer gone included) or
// when it fails. An ending while the read waits cancels it and ends the program.
bool HandleKeySource::refill() {
  DWORD count = 0;
  const BOOL done = ReadFile(input_, buffer_.data(), static_cast<DWORD>(buffer_.size()), &count,
                             nullptr);
  console_wait::endOnConsoleEnding();
  if (!done || count == 0) return false;
  next_ = 0;
  end_ = count;
  return true;
}
