#include "console/keyboard.h"

#include "console/key_reading.h"
#include "console/line_editor.h"
#include "console/number_reader.h"
#include "runtime/run_error.h"

Keyboard::Keyboard(TextScreen& screen, KeySource& keys) : screen_(screen), keys_(keys) {}

KeyString Keyboard::pollKey() {
  screen_.present();
  KeyTake take = keys_.reading().pollKey(keys_);
  if (take.inputEnded) screen_.endProgram();
  return take.key;
}

void Keyboard::waitForKey() {
  if (!keys_.reading().waitCanSleep()) return;
  screen_.present();
  keys_.waitForKey();
}

NumberInput Keyboard::inputNumber(std::string_view prompt) {
  for (bool redone = false;; redone = true) {
    writeCharacters(prompt);
    writeCharacters("? ");
    LineEditor line(screen_);
    editLine(line);
    screen_.lineEnd();
    NumberReading reading = readNumber(line.text());
    if (reading.accepted()) return {reading.value, redone};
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

// The next key of the line; nothing only when the input has ended.
std::optional<KeyString> Keyboard::nextLineKey() {
  for (;;) {
    KeyTake take = keys_.reading().lineKey(keys_);
    if (take.inputEnded) return std::nullopt;
    if (!take.key.empty()) return take.key;
    screen_.present();
    keys_.waitForKey();
  }
}

void Keyboard::writeCharacters(std::string_view text) {
  for (char c : text) screen_.putChar(static_cast<std::uint8_t>(c));
}
