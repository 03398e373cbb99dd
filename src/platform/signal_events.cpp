/*
 * Turns window-size and terminating signals into flags for ordinary code to take, with a byte in a
 * pipe to wake a wait on wakeupDescriptor.
 */
#include "platform/signal_events.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace signal_events {
namespace {

int wakeupPipe[2] = {-1, -1};
std::atomic<int> terminateSignal{0};
std::atomic<bool> redrawRequested{false};

// Runs inside the handler, so errno is put back for the interrupted code. A full pipe just refuses
// the byte: enough are waiting already.
void wake() {
  int savedErrno = errno;
  char byte = 1;
  if (wakeupPipe[1] >= 0) [[maybe_unused]] auto ignored = write(wakeupPipe[1], &byte, 1);
  errno = savedErrno;
}

void onSignal(int signalNumber) {
  if (signalNumber == SIGWINCH) {
    redrawRequested = true;
  } else {
    terminateSignal = signalNumber;
  }
  wake();
}

}  // namespace

void install() {
  if (wakeupPipe[0] >= 0) return;
  if (pipe2(wakeupPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  // Without SA_RESTART, a blocking read ends with EINTR, letting its caller look at the flags.
  for (int signalNumber : {SIGWINCH, SIGTERM, SIGHUP}) sigaction(signalNumber, &action, nullptr);
}

int wakeupDescriptor() { return wakeupPipe[0]; }

// Drain before taking the flags: in the other order, a signal in between loses its wakeup.
void drainWakeups() {
  char buffer[64];
  while (wakeupPipe[0] >= 0 && read(wakeupPipe[0], buffer, sizeof buffer) > 0) {
  }
}

int takeTerminateSignal() { return terminateSignal.exchange(0); }

bool takeRedrawRequest() { return redrawRequested.exchange(false); }

void requestRedraw() {
  redrawRequested = true;
  wake();
}

}  // namespace signal_events
