#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "console/key_source.h"
#include "console/text_screen.h"
#include "runtime/numbers.h"

// The result of one key poll: empty, one character, or NUL and a scan code.
class KeyString {
 public:
  static KeyString character(std::uint8_t code) { return KeyString(1, code, 0); }
  static KeyString extended(std::uint8_t scanCode) { return KeyString(2, 0, scanCode); }
  KeyString() = default;

  bool empty() const { return length_ == 0; }
  std::uint8_t length() const { return length_; }
  std::uint8_t operator[](int index) const { return bytes_[index]; }
  bool isCharacter(std::uint8_t code) const { return length_ == 1 && bytes_[0] == code; }
  bool isExtended(std::uint8_t scanCode) const { return length_ == 2 && bytes_[1] == scanCode; }
  bool operator==(const KeyString&) const = default;

 private:
  KeyString(std::uint8_t length, std::uint8_t first, std::uint8_t second)
      : length_(length), bytes_{first, second} {}
  std::uint8_t length_ = 0;
  std::array<std::uint8_t, 2> bytes_{};
};

class LineEditor;

// The keyboard half of the console: key polling, and the edited line input of a number.
class Keyboard {
 public:
  Keyboard(TextScreen& screen, KeySource& keys);

  // The next key, or the empty KeyString at once when none is waiting. Presents the screen
  // first. At the end of redirected input the program ends normally.
  KeyString pollKey();
  // Sleeps until a key may be waiting (the key loop's idle wait).
  void waitForKey();
  // Writes the prompt, "? ", reads an edited line and returns its number; asks again with
  // "Redo from start" until the line holds one.
  Real inputNumber(std::string_view prompt);

 private:
  void editLine(LineEditor& line);
  KeyString awaitLineKey(LineEditor& line);
  std::optional<KeyString> nextLineKey();
  std::optional<KeyString> takeRedirectedByte();
  void writeCharacters(std::string_view text);

  TextScreen& screen_;
  KeySource& keys_;
};
