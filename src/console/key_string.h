/*
 * Holds a key as a length of 0 to 2 and two bytes, built only through the factories or as the
 * empty key. The length tells character 0 from the empty key.
 */
#pragma once

#include <array>
#include <cstdint>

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
  // Comparing all members works because unused bytes are always 0.
  bool operator==(const KeyString&) const = default;

 private:
  KeyString(std::uint8_t length, std::uint8_t first, std::uint8_t second)
      : length_(length), bytes_{first, second} {}
  std::uint8_t length_ = 0;
  std::array<std::uint8_t, 2> bytes_{};
};
