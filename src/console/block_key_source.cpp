#include "console/block_key_source.h"

#include <cstdint>

namespace {

constexpr std::size_t kBlockSize = 64 * 1024;

}  // namespace

BlockKeySource::BlockKeySource() : buffer_(kBlockSize) {}

// An input that never pauses must not hold an ending back: it is looked at with every key.
std::optional<KeyEvent> BlockKeySource::takeKey() {
  endOnWaitingEnding();
  if (next_ == end_) {
    const std::size_t count = readBlock(buffer_);
    if (count == 0) return std::nullopt;
    next_ = 0;
    end_ = count;
  }
  return KeyEvent{static_cast<std::uint8_t>(buffer_[next_++]), 0};
}
