#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "console/key_queue.h"
#include "console/key_source.h"
#include "platform/keys/key_table.h"

// Turns the bytes a terminal sends into PC key events, as a function of the bytes and of the
// moments the input was found empty; no I/O. It keeps the decoded keys not yet taken and the
// incomplete sequence at the end of the input, nothing else. The C1 introducers CSI and SS3
// (9Bh and 8Fh, raw or UTF-8 encoded) that a terminal set to 8-bit controls sends begin a
// sequence as ESC [ and ESC O do; alone, they are no key.
class KeyDecoder {
 public:
  using Clock = std::chrono::steady_clock;
  // A lone Escape is the Escape key once the input has been empty this long after it.
  static constexpr auto escapeWait = std::chrono::milliseconds(25);
  // A sequence already begun is settled once the input has been empty this long after its
  // last byte: dropped (ESC [ or ESC O alone: Alt with that key), and the rest of it that
  // comes late, its parameter and intermediate bytes up to its final byte, is dropped too, so
  // that a sequence split on a slow link never turns into typed keys.
  static constexpr auto sequenceWait = std::chrono::milliseconds(125);
  static constexpr std::size_t keyCapacity = 512;
  // The longest incomplete sequence held whole; a longer one is still swallowed to its end.
  static constexpr std::size_t sequenceCapacity = 64;

  // `eraseCharacter`: the byte the terminal's Backspace key sends.
  KeyDecoder(KeyTable table, std::uint8_t eraseCharacter);

  // Bytes just read. Keys beyond `room()` are lost, as in a full keyboard buffer. How long
  // they waited unread does not matter: bytes that sat in the input queue while the program
  // was busy did not stop arriving.
  void feed(std::string_view bytes);
  // The input was found empty at `now`. The wait of an incomplete sequence counts from the
  // first such moment after its last byte, and once it is over the sequence is settled.
  void noteEmptyInput(Clock::time_point now);
  // The oldest decoded key.
  std::optional<KeyEvent> next();
  bool hasKey() const { return keys_.size() > 0; }
  // Whether bytes of an incomplete sequence wait for the rest.
  bool holdsSequence() const { return pendingLength_ > 0; }
  // When the incomplete sequence is settled if the input stays empty, once its wait has begun.
  std::optional<Clock::time_point> deadline() const;
  // How many more bytes can be fed without losing a key.
  std::size_t room() const { return keys_.room() - pendingLength_; }
  void reset();

 private:
  void decodePending(bool timeIsUp);
  bool dropsAsLateRest(char byte);
  void shortenOverlongSequence();

  KeyTable table_;
  std::uint8_t eraseCharacter_;
  KeyQueue<keyCapacity> keys_;
  std::array<char, sequenceCapacity> pending_{};
  std::size_t pendingLength_ = 0;
  std::optional<Clock::time_point> emptySince_;
  // The first bytes of the stalled sequence whose late rest is being dropped, if any.
  static constexpr std::size_t lateRestCapacity = 6;
  std::array<char, lateRestCapacity> lateRest_{};
  std::size_t lateRestLength_ = 0;
};
