#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "console/key_source.h"

// The fuzzer's bytes read as keys. A byte 00h, E0h or F0h and the byte after it make an
// extended key (00h 00h is Ctrl+Break); FFh ends a batch of keys that were typed before the
// program looked (FFh FFh is the character 255); any other byte is that character.
class KeyScript {
 public:
  enum class Kind { Key, BatchEnd, End };
  struct Item {
    Kind kind = Kind::End;
    KeyEvent key;
    std::size_t length = 0;
  };

  explicit KeyScript(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  Item peek() const {
    if (at_ == bytes_.size()) return {};
    std::uint8_t first = bytes_[at_];
    bool hasSecond = at_ + 1 < bytes_.size();
    std::uint8_t second = hasSecond ? bytes_[at_ + 1] : 0;
    std::size_t pairLength = hasSecond ? 2 : 1;
    if (first == 0xFF) {
      if (second == 0xFF) return {Kind::Key, {0xFF, 0}, 2};
      return {Kind::BatchEnd, {}, 1};
    }
    if (first == 0x00 || first == 0xE0 || first == 0xF0)
      return {Kind::Key, {first, second}, pairLength};
    return {Kind::Key, {first, 0}, 1};
  }

  Item take() {
    Item item = peek();
    at_ += item.length;
    return item;
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};
