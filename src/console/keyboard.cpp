#include "console/keyboard.h"

#include "console/line_editor.h"
#include "console/number_reader.h"
#include "runtime/run_error.h"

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

}  // namespace

Keyboard::Keyboard(TextScreen& screen, KeySource& keys) : screen_(screen), keys_(keys) {}

KeyString Keyboard::pollKey() {
  screen_.present();
  if (!keys_.isConsole()) {
    std::optional<KeyString> byte = takeRedirectedByte();
    if (!byte) screen_.endProgram();
    return *byte;
  }
  for (;;) {
    std::optional<KeyEvent> event = keys_.takeKey();
    if (!event) return {};
    // Ctrl+Break is dropped without a trace: a key behind it comes with this poll.
    if (isCtrlBreak(*event)) continue;
    return translate(*event).value_or(KeyString{});
  }
}

void Keyboard::waitForKey() {
  if (!keys_.isConsole()) return;
  screen_.present();
  keys_.waitForKey();
}

Real Keyboard::inputNumber(std::string_view prompt) {
  for (;;) {
    writeCharacters(prompt);
    writeCharacters("? ");
    LineEditor line(screen_);
    editLine(line);
    screen_.lineEnd();
    NumberReading reading = readNumber(line.text());
    if (reading.accepted()) return reading.value;
    screen_.lineEnd();
    if (!reading.message().empty()) {
      writeCharacters(reading.message());
      screen_.lineEnd();
    }
    writeCharacters("Redo from start");
    screen_.lineEnd();
  }
}

// Keys typed before the prompt appeared are the line's first keys: nothing is emptied.
// Typed characters wait in the burst while further keys are already there, so that a fast
// typist or a paste rewrites the rest of the line once per burst.
void Keyboard::editLine(LineEditor& line) {
  for (;;) {
    if (line.hasPendingBurst() && !keys_.keyWaiting()) line.putPendingBurst();
    if (line.handleKey(awaitLineKey(line))) return;
  }
}

// The cursor shows only while a key is awaited.
KeyString Keyboard::awaitLineKey(LineEditor& line) {
  screen_.showCursor(line.insertMode());
  std::optional<KeyString> key = nextLineKey();
  screen_.hideCursor();
  if (!key) {
    line.moveToEnd();
    throw RunError(ErrorCode::InputPastEndOfFile);
  }
  return *key;
}

// The next key of the line; nothing only when redirected input has ended. A redirected
// byte is its character, whatever it is, so a byte 0 is typed into the line like any other.
std::optional<KeyString> Keyboard::nextLineKey() {
  if (!keys_.isConsole()) return takeRedirectedByte();
  for (;;) {
    std::optional<KeyEvent> event = keys_.takeKey();
    if (!event) {
      screen_.present();
      keys_.waitForKey();
      continue;
    }
    // While a line is typed, Ctrl+Break is the break key, as Ctrl+C is.
    if (isCtrlBreak(*event)) return KeyString::character(kCtrlC);
    if (std::optional<KeyString> key = translate(*event)) return key;
  }
}

std::optional<KeyString> Keyboard::takeRedirectedByte() {
  std::optional<KeyEvent> byte = keys_.takeKey();
  if (!byte) return std::nullopt;
  return KeyString::character(byte->character);
}

void Keyboard::writeCharacters(std::string_view text) {
  for (char c : text) screen_.putChar(static_cast<std::uint8_t>(c));
}
