#include "platform/windows/keys/handle_key_source.h"

#include <gtest/gtest.h>

#include <string_view>

#include "surface_data/raised_code.h"

namespace {

// The two ends of an anonymous pipe, closed at the end of the test.
struct Pipe {
  HANDLE reading = nullptr;
  HANDLE writing = nullptr;
  Pipe() { EXPECT_TRUE(CreatePipe(&reading, &writing, nullptr, 0)); }
  ~Pipe() {
    if (reading != nullptr) CloseHandle(reading);
    if (writing != nullptr) CloseHandle(writing);
  }
  void write(std::string_view bytes) {
    DWORD written = 0;
    ASSERT_TRUE(
        WriteFile(writing, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
    ASSERT_EQ(written, bytes.size());
  }
  void closeWriting() {
    CloseHandle(writing);
    writing = nullptr;
  }
};

TEST(HandleKeySource, GivesTheBytesThenEndsWhenTheWriterHasGone) {
  Pipe pipe;
  pipe.write("3\r");
  pipe.closeWriting();
  HandleKeySource keys(pipe.reading);
  for (char expected : std::string_view("3\r")) {
    std::optional<KeyEvent> key = keys.takeKey();
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(key->character, static_cast<std::uint8_t>(expected));
  }
  EXPECT_FALSE(keys.takeKey().has_value());
}

// An input that cannot be read (here the pipe's writing end) is a failure, not the end of the
// keys, so that none still to come is lost without a word.
TEST(HandleKeySource, AnInputThatCannotBeReadIsADeviceFailure) {
  Pipe pipe;
  HandleKeySource keys(pipe.writing);
  EXPECT_EQ(codeRaisedBy([&] { keys.takeKey(); }), codeOf(ErrorCode::DeviceIoError));
}

}  // namespace
