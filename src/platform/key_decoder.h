#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "console/key_source.h"
#include "platform/key_table.h"

// Turns the bytes a terminal sends into PC key events, as a function of the bytes and the
// times they arrived; no I/O. It keeps the decoded keys not yet taken and the incomplete
// sequence at the end of the input, nothing else.
class KeyDecoder {
 public:
  using Clock = std::chrono::steady_clock;
  // A lone Escape is the Escape key once this long has passed with no byte after it.
  static constexpr auto escapeWait = std::chrono::milliseconds(25);
  // A sequence already begun is dropped when it is still incomplete this long after its start.
  static constexpr auto sequenceWait = std::chrono::milliseconds(125);
  static constexpr std::size_t keyCapacity = 512;
  // The longest incomplete sequence held whole; a longer one is still swallowed to its end.
  static constexpr std::size_t sequenceCapacity = 64;

  // `eraseCharacter`: the byte the terminal's Backspace key sends.
  KeyDecoder(KeyTable table, std::uint8_t eraseCharacter);

  // Bytes that arrived at `now`. Keys beyond `room()` are lost, as in a full keyboard buffer.
  // Time settles a sequence only in `next` and `ready`: bytes fed before that still complete
  // it, however late, since they may have waited unread while the program was busy.
  void feed(std::string_view bytes, Clock::time_point now);
  // The oldest decoded key. An incomplete sequence whose time is up at `now` is settled first.
  std::optional<KeyEvent> next(Clock::time_point now);
  // Whether `next(now)` gives a key.
  bool ready(Clock::time_point now);
  // Whether a decoded key is waiting, leaving the time out of it.
  bool hasKey() const { return keyCount_ > 0; }
  // When the incomplete sequence has to be settled, if there is one.
  std::optional<Clock::time_point> deadline() const;
  // How many more bytes can be fed without losing a key.
  std::size_t room() const { return keyCapacity - keyCount_ - pendingLength_; }
  void reset();

 private:
  void decodePending(bool timeIsUp);
  void shortenOverlongSequence();
  void settle(Clock::time_point now);
  void push(KeyEvent key);

  KeyTable table_;
  std::uint8_t eraseCharacter_;
  std::array<KeyEvent, keyCapacity> keys_{};
  std::size_t firstKey_ = 0;
  std::size_t keyCount_ = 0;
  std::array<char, sequenceCapacity> pending_{};
  std::size_t pendingLength_ = 0;
  Clock::time_point pendingSince_{};
};
