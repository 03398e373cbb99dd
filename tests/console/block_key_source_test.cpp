#include "console/block_key_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/program_end.h"
#include "support/case_name.h"

namespace {

// An input given in reads of the sizes listed (a pipe's short reads), then in reads as large
// as the block; a read whose size is kFailingRead fails.
class ScriptedInput final : public BlockKeySource {
 public:
  static constexpr std::size_t kFailingRead = 0;

  ScriptedInput(std::string bytes, std::vector<std::size_t> reads)
      : bytes_(std::move(bytes)), reads_(std::move(reads)) {}

  void pause(std::chrono::milliseconds) override {}
  std::size_t given() const { return given_; }
  bool endingWaiting = false;

 private:
  void endOnWaitingEnding() override {
    if (endingWaiting) throw ProgramEnd{1};
  }
  std::size_t readBlock(std::span<char> block) override {
    std::size_t size = block.size();
    if (nextRead_ < reads_.size()) {
      size = reads_[nextRead_++];
      if (size == kFailingRead) throw std::runtime_error("the read failed");
    }
    const std::size_t count = std::min({size, block.size(), bytes_.size() - given_});
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(given_), count, block.begin());
    given_ += count;
    return count;
  }

  std::string bytes_;
  std::vector<std::size_t> reads_;
  std::size_t nextRead_ = 0;
  std::size_t given_ = 0;
};

std::string counting(std::size_t length) {
  std::string bytes(length, '\0');
  for (std::size_t index = 0; index < length; ++index) {
    bytes[index] = static_cast<char>(index % 251);
  }
  return bytes;
}

struct InputCase {
  const char* name;
  std::string bytes;
  std::vector<std::size_t> reads;
};

class BlockInput : public testing::TestWithParam<InputCase> {};

// Every byte in order, untranslated; a key waits exactly while the last read has bytes left,
// so that no read is made early and none of its bytes is lost; the end stays the end.
TEST_P(BlockInput, GivesEveryByteInOrderThenNothing) {
  ScriptedInput keys(GetParam().bytes, GetParam().reads);
  EXPECT_FALSE(keys.keyWaiting());
  std::size_t taken = 0;
  for (char byte : GetParam().bytes) {
    ASSERT_EQ(keys.takeKey(), (KeyEvent{static_cast<std::uint8_t>(byte), 0})) << "at " << taken;
    ++taken;
    ASSERT_EQ(keys.keyWaiting(), taken < keys.given()) << "at " << taken;
  }
  EXPECT_EQ(keys.takeKey(), std::nullopt);
  EXPECT_EQ(keys.takeKey(), std::nullopt);
  EXPECT_FALSE(keys.keyWaiting());
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, BlockInput,
    testing::Values(InputCase{"UntranslatedBytes", std::string("q\0\x1b[A\xff\r\x7f", 8), {}},
                    InputCase{"ShortReads", "abcdef", {2, 1, 3}}, InputCase{"Empty", "", {}},
                    InputCase{"LongerThanABlock", counting(200000), {}}),
    OwnName());

// A read that fails leaves nothing of the block before it to be given again.
TEST(BlockKeySource, AFailedReadGivesNoOldByteAgain) {
  ScriptedInput keys("ab", {1, ScriptedInput::kFailingRead});
  EXPECT_EQ(keys.takeKey(), (KeyEvent{'a', 0}));
  EXPECT_THROW(keys.takeKey(), std::runtime_error);
  EXPECT_FALSE(keys.keyWaiting());
  EXPECT_EQ(keys.takeKey(), (KeyEvent{'b', 0}));
}

// An input that never pauses must not hold an ending back, not even with bytes buffered.
TEST(BlockKeySource, AWaitingEndingEndsTheNextTakeThoughBytesAreBuffered) {
  ScriptedInput keys("abc", {});
  EXPECT_EQ(keys.takeKey(), (KeyEvent{'a', 0}));
  keys.endingWaiting = true;
  EXPECT_THROW(keys.takeKey(), ProgramEnd);
}

}  // namespace
