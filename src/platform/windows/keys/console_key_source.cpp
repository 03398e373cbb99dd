#include "platform/windows/keys/console_key_source.h"

#include <algorithm>

#include "platform/windows/io/console_wait.h"
#include "platform/windows/keys/pc_key_translation.h"

// A loop of polls that never waits must not hold an ending back: it is looked at with every
// key.
std::optional<KeyEvent> ConsoleKeySource::takeKey() {
  console_wait::endOnConsoleEnding();
  if (waiting_.size() == 0) readAvailable();
  return waiting_.take();
}

bool ConsoleKeySource::keyWaiting() {
  if (waiting_.size() == 0) readAvailable();
  return waiting_.size() > 0;
}

// The console's input is signalled for any event (focus, mouse, a size change), which is
// read and dropped here, so that the next wait sleeps again.
void ConsoleKeySource::waitForKey() {
  if (keyWaiting()) return;
  console_wait::await(input_, INFINITE);
  readAvailable();
}

void ConsoleKeySource::discardWaiting() {
  FlushConsoleInputBuffer(input_);
  console_wait::takeBreakKey();
  waiting_.clear();
}

void ConsoleKeySource::pause(std::chrono::milliseconds duration) {
  console_wait::sleepFor(duration);
}

// Reads only as many events as there is room for keys, each repeat of a held key its own.
void ConsoleKeySource::readAvailable() {
  if (console_wait::takeBreakKey()) waiting_.push(KeyEvent{0, 0});
  DWORD ready = 0;
  if (!GetNumberOfConsoleInputEvents(input_, &ready) || ready == 0) return;
  DWORD wanted =
      static_cast<DWORD>(std::min<std::size_t>({ready, records_.size(), waiting_.room()}));
  DWORD read = 0;
  if (wanted == 0 || !ReadConsoleInputW(input_, records_.data(), wanted, &read)) return;
  for (DWORD index = 0; index < read; ++index) {
    if (records_[index].EventType != KEY_EVENT) continue;
    const KEY_EVENT_RECORD& record = records_[index].Event.KeyEvent;
    std::optional<KeyEvent> key = pcKeyOf(record, characters_);
    for (WORD repeat = 0; key && repeat < std::max<WORD>(record.wRepeatCount, 1); ++repeat) {
      waiting_.push(*key);
    }
  }
}
