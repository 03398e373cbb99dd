#pragma once

#include <windows.h>

#include "console/block_key_source.h"

// Keys from a redirected standard input, read from its handle.
class HandleKeySource final : public BlockKeySource {
 public:
  explicit HandleKeySource(HANDLE input) : input_(input) {}

  void pause(std::chrono::milliseconds duration) override;

 private:
  void endOnWaitingEnding() override;
  std::size_t readBlock(std::span<char> block) override;

  HANDLE input_;
};
