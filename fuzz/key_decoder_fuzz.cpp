// The key decoder on arbitrary terminal bytes, fed in arbitrary pieces at arbitrary times.
//
// Input: the first byte is the terminal's erase character. Then pieces: a control byte c,
// then (c & 0x0F) + 1 bytes fed at the current time; the clock then moves on by one of the
// steps below, picked by bits 4-6; bit 7 polls every key out at the new time.
//
// Checked: a key with character 0 is one the decoder's table can give (or Ctrl+2 from a
// NUL byte), never (0, 0), which is Ctrl+Break; never more keys than bytes; hasKey() says
// what next() does; after a time past every deadline nothing is left pending. And polling
// only matters once a deadline is reached: unless a piece overran room(), the keys equal
// those of a second decoder that is fed the same bytes all at one instant and is settled
// only where the first one had a deadline pass.

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "platform/keys/key_decoder.h"
#include "platform/keys/key_table.h"
#include "support/key_table_peek.h"

namespace {

using namespace std::chrono_literals;
using Clock = KeyDecoder::Clock;

// Around both waits, whatever they are, so that polls come just before, at and just after each
// deadline.
constexpr Clock::duration kTick = 1ms;
constexpr Clock::duration kEscapeWait = KeyDecoder::escapeWait;
constexpr Clock::duration kSequenceWait = KeyDecoder::sequenceWait;
constexpr std::array<Clock::duration, 8> kClockSteps = {0ms,
                                                        kTick,
                                                        kEscapeWait - kTick,
                                                        kEscapeWait,
                                                        kEscapeWait + kTick,
                                                        kSequenceWait - kTick,
                                                        kSequenceWait,
                                                        2 * (kEscapeWait + kSequenceWait)};
static_assert(kEscapeWait > kTick && kSequenceWait > kTick, "a step just before each wait");
constexpr Clock::duration kPastEveryDeadline = 1h;

const KeyTable& xtermTable() {
  static const KeyTable table = xtermKeyTable();
  return table;
}

// The scan codes that may come with character 0.
const std::array<bool, 256>& extendedScanCodes() {
  static const std::array<bool, 256> codes = [] {
    std::array<bool, 256> known{};
    for (const KeyBinding& binding : KeyTablePeek::bindings(xtermTable())) {
      if (binding.key.character == 0) known[binding.key.scanCode] = true;
    }
    known[0x03] = true;  // Ctrl+2, from a NUL byte
    return known;
  }();
  return codes;
}

void checkKey(KeyEvent key) {
  fuzzCheck(!(key == KeyEvent{0, 0}), "no key is Ctrl+Break");
  if (key.character == 0)
    fuzzCheck(extendedScanCodes()[key.scanCode], "extended key from the table");
}

class DecoderRun {
 public:
  explicit DecoderRun(std::uint8_t eraseCharacter)
      : decoder_(xtermTable(), eraseCharacter), instant_(xtermTable(), eraseCharacter) {}

  void feed(std::string_view bytes) {
    if (bytes.size() > decoder_.room()) keysMayBeLost_ = true;
    decoder_.feed(bytes);
    // Finding the input empty may settle, as a poll does, when no byte came (the last piece).
    settleInstantWhenDue();
    decoder_.noteEmptyInput(now_);
    bytesFed_ += bytes.size();
    // The second decoder's clock never moves between settlings: no wait ever ends for it.
    instant_.feed(bytes);
    takeAll(instant_, instantNow_, instantKeys_);
  }

  void advance(Clock::duration step) { now_ += step; }

  void poll() {
    settleInstantWhenDue();
    takeAll(decoder_, now_, keys_);
    std::optional<Clock::time_point> left = decoder_.deadline();
    fuzzCheck(!left || *left > now_, "a sequence whose time is up is settled");
    fuzzCheck(keys_.size() <= bytesFed_, "no more keys than bytes");
  }

  void finish() {
    advance(kPastEveryDeadline);
    poll();
    fuzzCheck(!decoder_.deadline(), "nothing pending after every deadline");
    fuzzCheck(decoder_.room() == KeyDecoder::keyCapacity, "every key taken, no byte held");
    for (KeyEvent key : keys_) checkKey(key);
    if (!keysMayBeLost_) fuzzCheck(keys_ == instantKeys_, "early polls change nothing");
  }

 private:
  // The second decoder is settled wherever the first one's wait is over.
  void settleInstantWhenDue() {
    std::optional<Clock::time_point> due = decoder_.deadline();
    if (!due || now_ < *due) return;
    instantNow_ += kPastEveryDeadline;
    takeAll(instant_, instantNow_, instantKeys_);
  }

  static void takeAll(KeyDecoder& decoder, Clock::time_point now, std::vector<KeyEvent>& keys) {
    decoder.noteEmptyInput(now);
    for (;;) {
      bool ready = decoder.hasKey();
      std::optional<KeyEvent> key = decoder.next();
      fuzzCheck(ready == key.has_value(), "hasKey() tells whether next() gives a key");
      if (!key) return;
      keys.push_back(*key);
    }
  }

  KeyDecoder decoder_;
  KeyDecoder instant_;
  Clock::time_point now_ = Clock::time_point{} + 1h;
  Clock::time_point instantNow_ = now_;
  std::size_t bytesFed_ = 0;
  bool keysMayBeLost_ = false;
  std::vector<KeyEvent> keys_;
  std::vector<KeyEvent> instantKeys_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::span<const std::uint8_t> input(data, size);
  DecoderRun run(input[0]);
  for (std::size_t at = 1; at < input.size();) {
    std::uint8_t control = input[at++];
    std::size_t length = std::min<std::size_t>((control & 0x0F) + 1, input.size() - at);
    run.feed({reinterpret_cast<const char*>(input.data() + at), length});
    at += length;
    run.advance(kClockSteps[(control >> 4) & 0x07]);
    if (control & 0x80) run.poll();
  }
  run.finish();
  return 0;
}
