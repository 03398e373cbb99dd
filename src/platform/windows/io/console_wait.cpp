#include "platform/windows/io/console_wait.h"

#include <atomic>

#include "runtime/program_end.h"

namespace {

struct WaitState {
  HANDLE wakeup = nullptr;
  std::atomic<bool> ending{false};
  std::atomic<bool> breakKey{false};
};
WaitState state;

}  // namespace

namespace console_wait {

DWORD openWakeups() {
  state.wakeup = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  if (state.wakeup == nullptr) return GetLastError();
  state.ending = false;
  state.breakKey = false;
  return 0;
}

void closeWakeups() {
  if (state.wakeup != nullptr) CloseHandle(state.wakeup);
  state.wakeup = nullptr;
}

// A read of a pipe or a file does not wait for events: it is cancelled instead, and the
// cancelled call returns to look at the note.
void noteEnding(HANDLE mainThread) {
  state.ending = true;
  if (state.wakeup != nullptr) SetEvent(state.wakeup);
  CancelSynchronousIo(mainThread);
}

void noteBreakKey() {
  state.breakKey = true;
  if (state.wakeup != nullptr) SetEvent(state.wakeup);
}

bool takeBreakKey() { return state.breakKey.exchange(false); }

void endOnConsoleEnding() {
  if (state.ending.load(std::memory_order_relaxed)) throw ProgramEnd{kEndedByConsoleEvent};
}

bool await(HANDLE handle, DWORD timeoutMilliseconds) {
  HANDLE watched[2];
  DWORD count = 0;
  if (handle != nullptr) watched[count++] = handle;
  if (state.wakeup != nullptr) watched[count++] = state.wakeup;
  DWORD result = count == 0 ? (Sleep(timeoutMilliseconds), WAIT_TIMEOUT)
                            : WaitForMultipleObjects(count, watched, FALSE, timeoutMilliseconds);
  endOnConsoleEnding();
  return result != WAIT_FAILED;
}

void sleepFor(std::chrono::milliseconds duration) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point end = Clock::now() + duration;
  for (auto left = duration; left.count() > 0;
       left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now())) {
    if (!await(nullptr, static_cast<DWORD>(left.count()))) return;
  }
}

}  // namespace console_wait
