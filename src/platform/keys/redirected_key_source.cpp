#include "platform/keys/redirected_key_source.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "platform/io/signal_wait.h"
#include "runtime/run_error.h"

namespace {

constexpr std::size_t kBlockSize = 64 * 1024;

}  // namespace

RedirectedKeySource::RedirectedKeySource(int descriptor)
    : descriptor_(descriptor), buffer_(kBlockSize) {}

// An input that never pauses must not hold a terminating signal back: it is looked at with
// every key.
std::optional<KeyEvent> RedirectedKeySource::takeKey() {
  signal_wait::endOnTerminateSignal();
  if (next_ == end_ && !refill()) return std::nullopt;
  return KeyEvent{static_cast<std::uint8_t>(buffer_[next_++]), 0};
}

void RedirectedKeySource::pause(std::chrono::milliseconds duration) {
  signal_wait::sleepFor(duration);
}

// Reads the next block; false at the end of the input. A terminating signal while the read
// waits ends the program. An input that would block (a non-blocking pipe) is waited for; an
// input that cannot be read (a directory, a descriptor opened for writing only) is a failure,
// not its end, so that no key still to come is silently lost.
bool RedirectedKeySource::refill() {
  for (;;) {
    ssize_t count = read(descriptor_, buffer_.data(), buffer_.size());
    signal_wait::endOnTerminateSignal();
    if (count > 0) {
      next_ = 0;
      end_ = static_cast<std::size_t>(count);
      return true;
    }
    if (count == 0) return false;
    int error = errno;
    if (error == EAGAIN) {
      if (signal_wait::await(descriptor_, POLLIN, -1)) continue;
      error = errno;
    }
    if (error != EINTR) {
      throw RunError(ErrorCode::DeviceIoError, {"read", "standard input", -1, error});
    }
  }
}
