#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "console/key_source.h"

// Keys waiting to be taken, oldest first, in a fixed ring: a key beyond the room is dropped,
// as a full PC keyboard buffer drops it, and nothing is allocated.
template <std::size_t Capacity>
class KeyQueue {
 public:
  void push(KeyEvent key) {
    if (count_ == Capacity) return;
    keys_[(first_ + count_) % Capacity] = key;
    ++count_;
  }
  std::optional<KeyEvent> take() {
    if (count_ == 0) return std::nullopt;
    KeyEvent key = keys_[first_];
    first_ = (first_ + 1) % Capacity;
    --count_;
    return key;
  }
  std::size_t size() const { return count_; }
  std::size_t room() const { return Capacity - count_; }
  void clear() {
    first_ = 0;
    count_ = 0;
  }

 private:
  std::array<KeyEvent, Capacity> keys_{};
  std::size_t first_ = 0;
  std::size_t count_ = 0;
};
