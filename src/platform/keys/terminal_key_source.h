#pragma once

#include <cstdint>
#include <optional>

#include "console/key_reading.h"
#include "console/key_source.h"
#include "platform/keys/key_decoder.h"

// Keys from the terminal: its bytes, read without waiting, through the key decoder. End of
// file or a hangup on the terminal ends the program as SIGHUP does.
class TerminalKeySource : public KeySource {
 public:
  // `descriptor`: the terminal's input in raw mode. `eraseCharacter`: its erase character.
  // `keys`: the byte sequences it sends for keys.
  TerminalKeySource(int descriptor, std::uint8_t eraseCharacter, KeyTable keys);

  const KeyReading& reading() const override { return keyboardServiceReading(); }
  std::optional<KeyEvent> takeKey() override;
  bool keyWaiting() override;
  void waitForKey() override;
  void discardWaiting() override;
  void pause(std::chrono::milliseconds duration) override;

 private:
  // Whether the terminal has bytes ready; one system call.
  bool inputReady();
  // Reads what fits into `buffer`; 0 when interrupted.
  std::size_t readInto(char* buffer, std::size_t size);
  // Feeds the decoder with what the terminal has ready, if anything.
  void readAvailable();
  int pollTimeout() const;

  int descriptor_;
  KeyDecoder decoder_;
};
