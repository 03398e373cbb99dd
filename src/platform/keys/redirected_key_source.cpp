#include "platform/keys/redirected_key_source.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/io/signal_wait.h"
#include "runtime/run_error.h"

void RedirectedKeySource::pause(std::chrono::milliseconds duration) {
  signal_wait::sleepFor(duration);
}

void RedirectedKeySource::endOnWaitingEnding() { signal_wait::endOnTerminateSignal(); }

// A terminating signal while the read waits ends the program. An input that would block (a
// non-blocking pipe) is waited for; an input that cannot be read (a directory, a descriptor
// opened for writing only) is a failure, not its end, so that no key still to come is
// silently lost.
std::size_t RedirectedKeySource::readBlock(std::span<char> block) {
  for (;;) {
    ssize_t count = read(descriptor_, block.data(), block.size());
    signal_wait::endOnTerminateSignal();
    if (count >= 0) return static_cast<std::size_t>(count);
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
