#include "platform/keys/terminal_key_source.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <utility>

#include "platform/io/signal_wait.h"
#include "runtime/program_end.h"

namespace {

constexpr int kHangupStatus = 128 + SIGHUP;
constexpr std::size_t kReadSize = 256;

}  // namespace

TerminalKeySource::TerminalKeySource(int descriptor, std::uint8_t eraseCharacter, KeyTable keys)
    : descriptor_(descriptor), decoder_(std::move(keys), eraseCharacter) {}

std::optional<KeyEvent> TerminalKeySource::takeKey() {
  signal_wait::endOnTerminateSignal();
  if (!decoder_.hasKey()) readAvailable();
  return decoder_.next();
}

bool TerminalKeySource::keyWaiting() {
  if (!decoder_.hasKey()) readAvailable();
  return decoder_.hasKey();
}

void TerminalKeySource::waitForKey() {
  if (keyWaiting()) return;
  signal_wait::await(descriptor_, POLLIN, pollTimeout());
}

void TerminalKeySource::discardWaiting() {
  tcflush(descriptor_, TCIFLUSH);
  char scratch[kReadSize];
  while (inputReady() && readInto(scratch, sizeof scratch) > 0) {
  }
  decoder_.reset();
}

void TerminalKeySource::pause(std::chrono::milliseconds duration) {
  signal_wait::sleepFor(duration);
}

bool TerminalKeySource::inputReady() {
  pollfd watched{descriptor_, POLLIN, 0};
  if (poll(&watched, 1, 0) <= 0) return false;
  if (watched.revents & POLLIN) return true;
  if (watched.revents & (POLLHUP | POLLERR | POLLNVAL)) throw ProgramEnd{kHangupStatus};
  return false;
}

std::size_t TerminalKeySource::readInto(char* buffer, std::size_t size) {
  ssize_t count = read(descriptor_, buffer, size);
  signal_wait::endOnTerminateSignal();
  if (count > 0) return static_cast<std::size_t>(count);
  if (count < 0 && (errno == EINTR || errno == EAGAIN)) return 0;
  throw ProgramEnd{kHangupStatus};
}

// While the decoder holds the beginning of a sequence, reads on until the input is found
// empty, so that its wait for the rest only begins when nothing more is there; or until the
// decoder is full, when the keys already decoded come first anyway.
void TerminalKeySource::readAvailable() {
  char buffer[kReadSize];
  for (std::size_t size = std::min(kReadSize, decoder_.room()); size > 0;
       size = std::min(kReadSize, decoder_.room())) {
    if (!inputReady()) {
      decoder_.noteEmptyInput(KeyDecoder::Clock::now());
      return;
    }
    decoder_.feed({buffer, readInto(buffer, size)});
    if (!decoder_.holdsSequence()) return;
  }
}

// Until the decoder must settle an incomplete sequence, or for ever.
int TerminalKeySource::pollTimeout() const {
  auto deadline = decoder_.deadline();
  if (!deadline) return -1;
  auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - KeyDecoder::Clock::now());
  return static_cast<int>(std::clamp<long long>(left.count(), 0, INT_MAX));
}
