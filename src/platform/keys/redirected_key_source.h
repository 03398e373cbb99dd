#pragma once

#include "console/block_key_source.h"

// Keys from a redirected standard input, read from its descriptor.
class RedirectedKeySource final : public BlockKeySource {
 public:
  explicit RedirectedKeySource(int descriptor) : descriptor_(descriptor) {}

  void pause(std::chrono::milliseconds duration) override;

 private:
  void endOnWaitingEnding() override;
  std::size_t readBlock(std::span<char> block) override;

  int descriptor_;
};
