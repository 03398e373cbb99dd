#include "console/key_reading.h"

#include <cstdint>
#include <optional>

#include "console/key_source.h"

namespace {

constexpr std::uint8_t kCtrlC = 3;

struct ScanCodeRange {
  std::uint8_t first;
  std::uint8_t last;
};

// The extended keys that a poll reports; every other one is thrown away.
constexpr ScanCodeRange kReportedScanCodes[] = {
    {0x03, 0x03}, {0x0F, 0x0F}, {0x10, 0x19}, {0x1E, 0x26}, {0x2C, 0x32},
    {0x3B, 0x44}, {0x47, 0x49}, {0x4B, 0x4B}, {0x4D, 0x4D}, {0x4F, 0x8C},
};

bool isReported(std::uint8_t scanCode) {
  for (ScanCodeRange range : kReportedScanCodes) {
    if (scanCode >= range.first && scanCode <= range.last) return true;
  }
  return false;
}

bool isCtrlBreak(KeyEvent event) { return event == KeyEvent{0, 0}; }

// E0h and F0h mark the grey keys of an enhanced keyboard, which read like their keypad twins.
bool isExtended(KeyEvent event) {
  return event.character == 0 || event.character == 0xE0 || event.character == 0xF0;
}

// The KeyString of a key, or nothing for a discarded one.
std::optional<KeyString> translate(KeyEvent event) {
  if (isExtended(event)) {
    if (!isReported(event.scanCode)) return std::nullopt;
    return KeyString::extended(event.scanCode);
  }
  if (event.character == 253) return std::nullopt;
  return KeyString::character(event.character);
}

class KeyboardServiceReading final : public KeyReading {
 public:
  KeyTake pollKey(KeySource& keys) const override {
    for (;;) {
      std::optional<KeyEvent> event = keys.takeKey();
      if (!event) return {};
      // Ctrl+Break is dropped without a trace: a key behind it comes with this poll.
      if (isCtrlBreak(*event)) continue;
      return {translate(*event).value_or(KeyString{})};
    }
  }

  KeyTake lineKey(KeySource& keys) const override {
    for (;;) {
      std::optional<KeyEvent> event = keys.takeKey();
      if (!event) return {};
      // While a line is typed, Ctrl+Break is the break key, as Ctrl+C is.
      if (isCtrlBreak(*event)) return {KeyString::character(kCtrlC)};
      if (std::optional<KeyString> key = translate(*event)) return {*key};
    }
  }

  bool waitCanSleep() const override { return true; }
};

// A byte 0 is a character like any other here, typed into a line as such.
class RedirectedByteReading final : public KeyReading {
 public:
  KeyTake pollKey(KeySource& keys) const override { return lineKey(keys); }

  KeyTake lineKey(KeySource& keys) const override {
    std::optional<KeyEvent> byte = keys.takeKey();
    if (!byte) return {KeyString{}, true};
    return {KeyString::character(byte->character)};
  }

  // The input is read as it comes: nothing is typed while the program sleeps.
  bool waitCanSleep() const override { return false; }
};

}  // namespace

const KeyReading& keyboardServiceReading() {
  static constexpr KeyboardServiceReading reading;
  return reading;
}

const KeyReading& redirectedByteReading() {
  static constexpr RedirectedByteReading reading;
  return reading;
}
