#include "platform/io/signal_wait.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>

#include "runtime/program_end.h"

namespace {

// What the handlers write and the waits read.
struct WaitState {
  int wakeupPipe[2] = {-1, -1};
  std::atomic<int> terminateSignal{0};
  std::atomic<bool> endedBySignal{false};
};
WaitState state;

void drainWakeups() {
  char buffer[64];
  while (state.wakeupPipe[0] >= 0 && read(state.wakeupPipe[0], buffer, sizeof buffer) > 0) {
  }
}

}  // namespace

namespace signal_wait {

int openWakeups() {
  if (pipe2(state.wakeupPipe, O_CLOEXEC | O_NONBLOCK) != 0) return errno;
  state.terminateSignal = 0;
  state.endedBySignal = false;
  return 0;
}

void closeWakeups() {
  for (int& end : state.wakeupPipe) {
    close(end);
    end = -1;
  }
  state.terminateSignal = 0;
}

void noteTerminateSignal(int signalNumber) {
  state.terminateSignal = signalNumber;
  wake();
}

void wake() {
  char byte = 1;
  if (state.wakeupPipe[1] < 0) return;
  [[maybe_unused]] auto ignored = write(state.wakeupPipe[1], &byte, 1);
}

bool endedBySignal() { return state.endedBySignal; }

bool terminateSignalNoted() { return state.terminateSignal != 0; }

void endOnTerminateSignal() {
  if (int signalNumber = state.terminateSignal.load(std::memory_order_relaxed)) {
    state.endedBySignal = true;
    throw ProgramEnd{128 + signalNumber, signalNumber};
  }
}

bool await(int descriptor, short events, int timeoutMilliseconds) {
  pollfd watched[2] = {{descriptor, events, 0}, {state.wakeupPipe[0], POLLIN, 0}};
  if (poll(watched, 2, timeoutMilliseconds) < 0 && errno != EINTR) return false;
  if (watched[1].revents & POLLIN) drainWakeups();
  endOnTerminateSignal();
  return true;
}

void sleepFor(std::chrono::milliseconds duration) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point end = Clock::now() + duration;
  for (auto left = duration; left.count() > 0;
       left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now())) {
    // A poll that cannot wait at all would spin until the end: the pause is given up instead.
    if (!await(-1, 0, static_cast<int>(left.count()))) return;
  }
}

void writeAll(int descriptor, const char* bytes, std::size_t length) {
  while (length > 0) {
    ssize_t written = ::write(descriptor, bytes, length);
    if (written > 0) {
      bytes += written;
      length -= static_cast<std::size_t>(written);
    } else if (written < 0 && errno == EINTR) {
      endOnTerminateSignal();
    } else if (written < 0 && errno == EAGAIN) {
      if (!await(descriptor, POLLOUT, -1)) return;
    } else {
      return;
    }
  }
}

void writeWithoutHanging(int descriptor, const char* bytes, std::size_t length) {
  while (length > 0) {
    pollfd writable{descriptor, POLLOUT, 0};
    const int ready = poll(&writable, 1, kEndingWriteMilliseconds);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0 || (writable.revents & POLLOUT) == 0) return;
    ssize_t written = ::write(descriptor, bytes, std::min(length, kWritablePiece));
    if (written > 0) {
      bytes += written;
      length -= static_cast<std::size_t>(written);
    } else if (written == 0 || (errno != EINTR && errno != EAGAIN)) {
      return;
    }
  }
}

}  // namespace signal_wait
