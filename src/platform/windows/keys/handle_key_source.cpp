#include "platform/windows/keys/handle_key_source.h"

#include <cstdint>

#include "platform/windows/io/console_wait.h"
#include "platform/windows/io/windows_input_file.h"
#include "runtime/run_error.h"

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

// Reads the next block; false at the end of the input (a pipe's writer gone included). An
// ending while the read waits cancels it and ends the program. An input that cannot be read
// is a failure, not its end, so that no key still to come is silently lost.
bool HandleKeySource::refill() {
  SystemResult read = readHandle(input_, buffer_.data(), buffer_.size());
  if (read.error != 0) {
    throw RunError(ErrorCode::DeviceIoError, {"read", "standard input", -1, read.error});
  }
  if (read.value == 0) return false;
  next_ = 0;
  end_ = static_cast<std::size_t>(read.value);
  return true;
}
