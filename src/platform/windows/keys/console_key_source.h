#pragma once

#include <windows.h>

#include <array>
#include <cstddef>

#include "console/key_queue.h"
#include "console/key_reading.h"
#include "console/key_source.h"
#include "platform/windows/terminal/cp437_characters.h"

// Keys from the console: its key events, read without waiting, as PC key pairs; Ctrl+Break,
// which comes as a console event, as the pair {0, 0}.
class ConsoleKeySource : public KeySource {
 public:
  // `input`: the console's input, taken by the session.
  explicit ConsoleKeySource(HANDLE input) : input_(input) {}

  const KeyReading& reading() const override { return keyboardServiceReading(); }
  std::optional<KeyEvent> takeKey() override;
  bool keyWaiting() override;
  void waitForKey() override;
  void discardWaiting() override;
  void pause(std::chrono::milliseconds duration) override;

 private:
  // Moves what the console has ready, if anything, into the keys waiting.
  void readAvailable();

  HANDLE input_;
  Cp437Characters characters_;
  std::array<INPUT_RECORD, 64> records_{};
  KeyQueue<256> waiting_;
};
