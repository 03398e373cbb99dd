#include "platform/keys/key_decoder.h"

#include <algorithm>
#include <span>
#include <utility>

#include "console/scan_codes.h"
#include "platform/render/cp437_glyphs.h"

namespace {

constexpr char kEscapeByte = '\x1b';
constexpr KeyEvent kEscapeKey{27, scan_code::kEscapeKey};

// One decoding step at the start of the pending bytes: how many bytes it takes (0: more
// bytes are needed) and the key they make, if any.
struct Step {
  std::size_t length = 0;
  std::optional<KeyEvent> key;
  // Where a control sequence that time cut short begins in the bytes taken: its late rest is
  // dropped too.
  std::optional<std::size_t> stalledAt = std::nullopt;
};

std::uint8_t byteAt(std::string_view bytes, std::size_t index) {
  return static_cast<std::uint8_t>(bytes[index]);
}

bool isIntroducer(char byte) { return byte == '[' || byte == 'O'; }

KeyEvent altOfIntroducer(char introducer) {
  return {0, introducer == '[' ? scan_code::kAltLeftBracket : scan_code::letterKey('o')};
}

// How many bytes of `bytes` (which begin with ESC [ or ESC O) belong to the sequence: up to
// its final byte, or up to a byte that cannot be part of it. Nothing while it is incomplete.
std::optional<std::size_t> controlSequenceLength(std::string_view bytes) {
  bool csi = bytes[1] == '[';
  if (csi && bytes.size() > 2 && bytes[2] == '[') {  // the Linux console: one more byte
    if (bytes.size() < 4) return std::nullopt;
    return byteAt(bytes, 3) >= 0x40 && byteAt(bytes, 3) <= 0x7E ? 4 : 3;
  }
  if (csi && bytes.size() > 2 && bytes[2] == 'M') {  // a mouse report: three raw bytes
    if (bytes.size() < 6) return std::nullopt;
    return 6;
  }
  // CSI: parameter and intermediate bytes, then a final byte 40h-7Eh.
  // SS3: parameter bytes, then any printable byte.
  std::uint8_t lowestInner = csi ? 0x20 : 0x30;
  std::uint8_t lowestFinal = csi ? 0x40 : 0x20;
  std::size_t index = 2;
  auto inner = [&](std::uint8_t byte) { return byte >= lowestInner && byte <= 0x3F; };
  while (index < bytes.size() && inner(byteAt(bytes, index))) ++index;
  if (index == bytes.size()) return std::nullopt;
  std::uint8_t last = byteAt(bytes, index);
  return last >= lowestFinal && last <= 0x7E ? index + 1 : index;
}

// A sequence with no key of its own, from `offset` on, is dropped whole.
Step swallowSequence(std::string_view bytes, std::size_t offset, bool timeIsUp) {
  if (auto length = controlSequenceLength(bytes.substr(offset))) return {offset + *length, {}};
  return timeIsUp ? Step{bytes.size(), {}, offset} : Step{};
}

// A C1 control sequence introducer that `bytes` begin with, CSI (9Bh) or SS3 (8Fh), raw or
// UTF-8 encoded: how many bytes it takes, and the byte after ESC in its 7-bit form.
struct C1Introducer {
  std::size_t length;
  char sevenBit;
};

std::optional<C1Introducer> c1Introducer(std::string_view bytes) {
  std::size_t at = byteAt(bytes, 0) == 0xC2 ? 1 : 0;
  if (at == bytes.size()) return std::nullopt;
  switch (byteAt(bytes, at)) {
    case 0x9B:
      return C1Introducer{at + 1, '['};
    case 0x8F:
      return C1Introducer{at + 1, 'O'};
    default:
      return std::nullopt;
  }
}

// As many of `bytes` as `out` holds, a C1 introducer at their start in its 7-bit form: how
// many were written.
std::size_t copySevenBit(std::string_view bytes, std::span<char> out) {
  std::size_t written = 0;
  if (auto introducer = c1Introducer(bytes)) {
    out[0] = kEscapeByte;
    out[1] = introducer->sevenBit;
    written = 2;
    bytes.remove_prefix(introducer->length);
  }
  std::size_t copied = std::min(bytes.size(), out.size() - written);
  std::copy_n(bytes.begin(), copied, out.begin() + static_cast<std::ptrdiff_t>(written));
  return written + copied;
}

Step decodeEscape(const KeyTable& table, std::string_view bytes, bool timeIsUp) {
  KeyMatch match = table.match(bytes);
  if (match.extendable && !timeIsUp) return {};
  if (match.complete) return {match.complete->bytes.size(), match.complete->key};
  if (bytes.size() == 1) return timeIsUp ? Step{1, kEscapeKey} : Step{};
  if (isIntroducer(bytes[1])) {
    // Nothing came after the introducer: Alt with its key, or a sequence that stalled.
    if (bytes.size() == 2 && timeIsUp) return {2, altOfIntroducer(bytes[1]), 0};
    return swallowSequence(bytes, 0, timeIsUp);
  }
  if (bytes[1] == kEscapeByte) {
    // Escape twice is two Escape keys, unless a sequence follows: Alt with a cursor or
    // function key, which has no code.
    if (bytes.size() == 2) return timeIsUp ? Step{1, kEscapeKey} : Step{};
    if (isIntroducer(bytes[2])) return swallowSequence(bytes, 1, timeIsUp);
    return {1, kEscapeKey};
  }
  // Alt with a key that has no Alt code: the key alone.
  return {1, {}};
}

// A sequence begun by a C1 introducer is decoded as its 7-bit form, but the introducer alone
// is dropped: unlike ESC [ and ESC O, it is not Alt with a key.
Step decodeC1Sequence(const KeyTable& table, std::string_view bytes, C1Introducer introducer,
                      bool timeIsUp) {
  std::array<char, KeyDecoder::sequenceCapacity + 1> sevenBit;
  std::string_view sequence(sevenBit.data(), copySevenBit(bytes, sevenBit));
  Step step = decodeEscape(table, sequence, timeIsUp);
  if (sequence.size() == 2) step.key.reset();
  if (step.length > 0) step.length = step.length - 2 + introducer.length;
  return step;
}

std::optional<KeyEvent> cp437Key(std::string_view utf8) {
  for (int code = 0x80; code <= 0xFF; ++code) {
    auto character = static_cast<std::uint8_t>(code);
    if (cp437Glyph(character, GlyphMode::Utf8) == utf8) return KeyEvent{character, 0};
  }
  return std::nullopt;
}

// A character the code page has becomes its byte; others and invalid bytes are dropped.
// Overlong forms and the like need no check of their own: no glyph is written so.
Step decodeUtf8(std::string_view bytes, bool timeIsUp) {
  std::uint8_t lead = byteAt(bytes, 0);
  if (lead < 0xC2 || lead > 0xF4) return {1, {}};
  std::size_t length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  for (std::size_t index = 1; index < length; ++index) {
    if (index == bytes.size()) return timeIsUp ? Step{index, {}} : Step{};
    if (byteAt(bytes, index) < 0x80 || byteAt(bytes, index) > 0xBF) return {index, {}};
  }
  return {length, cp437Key(bytes.substr(0, length))};
}

KeyEvent plainKey(std::uint8_t byte, std::uint8_t eraseCharacter) {
  if (byte == 0) return {0, scan_code::typingKey('2')};  // Ctrl+2
  if (byte == eraseCharacter || byte == 8) return {8, scan_code::kBackspaceKey};
  switch (byte) {
    case 9:
      return {9, scan_code::kTabKey};
    case 13:
      return {13, scan_code::kEnterKey};
    case 27:
      return kEscapeKey;
    case 127:
      return {127, scan_code::kBackspaceKey};  // Ctrl+Backspace
    default:
      break;
  }
  if (byte <= 26) return {byte, scan_code::letterKey(static_cast<char>('a' + byte - 1))};
  return {byte, scan_code::typingKey(static_cast<char>(byte))};
}

// How many bytes begin the control sequence that `bytes` begin with (ESC [, ESC ESC [, a C1
// introducer and so on), or 0 when they begin none.
std::size_t introducerLength(std::string_view bytes) {
  if (auto introducer = c1Introducer(bytes)) return introducer->length;
  std::size_t escapes = bytes.size() > 1 && bytes[1] == kEscapeByte ? 2 : 1;
  if (bytes.size() <= escapes || bytes[0] != kEscapeByte) return 0;
  return isIntroducer(bytes[escapes]) ? escapes + 1 : 0;
}

Step decodeStep(const KeyTable& table, std::uint8_t eraseCharacter, std::string_view bytes,
                bool timeIsUp) {
  std::uint8_t first = byteAt(bytes, 0);
  if (first == kEscapeByte) return decodeEscape(table, bytes, timeIsUp);
  if (auto introducer = c1Introducer(bytes)) {
    return decodeC1Sequence(table, bytes, *introducer, timeIsUp);
  }
  if (first >= 0x80) return decodeUtf8(bytes, timeIsUp);
  return {1, plainKey(first, eraseCharacter)};
}

}  // namespace

KeyDecoder::KeyDecoder(KeyTable table, std::uint8_t eraseCharacter)
    : table_(std::move(table)), eraseCharacter_(eraseCharacter) {}

void KeyDecoder::feed(std::string_view bytes) {
  if (bytes.empty()) return;
  emptySince_.reset();
  for (char byte : bytes) {
    pending_[pendingLength_++] = byte;
    decodePending(false);
  }
}

void KeyDecoder::noteEmptyInput(Clock::time_point now) {
  if (pendingLength_ == 0) return;
  if (!emptySince_) emptySince_ = now;
  if (now >= *deadline()) decodePending(true);
}

std::optional<KeyEvent> KeyDecoder::next() { return keys_.take(); }

std::optional<KeyDecoder::Clock::time_point> KeyDecoder::deadline() const {
  if (pendingLength_ == 0 || !emptySince_) return std::nullopt;
  bool loneEscape = pendingLength_ == 1 && pending_[0] == kEscapeByte;
  return *emptySince_ + (loneEscape ? escapeWait : sequenceWait);
}

void KeyDecoder::reset() {
  keys_.clear();
  pendingLength_ = 0;
  emptySince_.reset();
  lateRestLength_ = 0;
}

void KeyDecoder::decodePending(bool timeIsUp) {
  std::size_t start = 0;
  while (start < pendingLength_) {
    if (lateRestLength_ > 0 && dropsAsLateRest(pending_[start])) {
      ++start;
      continue;
    }
    Step step = decodeStep(table_, eraseCharacter_,
                           {pending_.data() + start, pendingLength_ - start}, timeIsUp);
    if (step.length == 0) break;
    if (step.key) keys_.push(*step.key);
    if (step.stalledAt) {
      std::size_t from = start + *step.stalledAt;
      std::string_view stalled(pending_.data() + from, start + step.length - from);
      lateRestLength_ = copySevenBit(stalled, lateRest_);
    }
    start += step.length;
  }
  std::copy(pending_.begin() + start, pending_.begin() + pendingLength_, pending_.begin());
  pendingLength_ -= start;
  if (pendingLength_ == sequenceCapacity) shortenOverlongSequence();
}

// Whether a byte that comes after a stalled sequence is part of it, as one more parameter or
// intermediate byte or its final byte; a byte that breaks it off is a key of its own. The
// bytes kept of the stalled sequence are enough to tell: all its special forms are short, and
// in the others one parameter byte stands for many.
bool KeyDecoder::dropsAsLateRest(char byte) {
  std::array<char, lateRestCapacity + 1> sequence{};
  std::copy_n(lateRest_.begin(), lateRestLength_, sequence.begin());
  sequence[lateRestLength_] = byte;
  std::optional<std::size_t> length = controlSequenceLength({sequence.data(), lateRestLength_ + 1});
  if (length) {
    bool ended = *length == lateRestLength_ + 1;
    lateRestLength_ = 0;
    return ended;
  }
  if (lateRestLength_ < lateRestCapacity) ++lateRestLength_;
  lateRest_[lateRestLength_ - 1] = byte;
  return true;
}

// Only a control sequence can fill the buffer. Its introducer stays, followed by a parameter
// byte that begins no key, so that the rest is swallowed as it comes.
void KeyDecoder::shortenOverlongSequence() {
  std::size_t introducer = introducerLength({pending_.data(), pendingLength_});
  if (introducer == 0) {
    decodePending(true);
    return;
  }
  pending_[introducer] = '?';
  pendingLength_ = introducer + 1;
}
