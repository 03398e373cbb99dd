#include "platform/io/posix_input_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "command_line/table_dump.h"
#include "support/byte_files.h"
#include "support/temp_directory.h"
#include "surface_data/table_geometry.h"

namespace {

constexpr std::size_t kLimit = kTileCount;

// The head of a file as --dump reads it.
FileHead headOf(const std::string& path) {
  PosixInputFile input;
  return readHead(input, path.c_str(), kLimit);
}

TEST(PosixInputFile, TheLengthIsWhatWasReadUnlessTheLimitLeftSomeOut) {
  TempDirectory directory;
  const std::string path = (directory.path() / "table").string();
  for (std::size_t length : {std::size_t{0}, std::size_t{2080}, kLimit, kLimit + 856}) {
    SCOPED_TRACE(length);
    writeFile(path, std::vector<unsigned char>(length, 3));
    FileHead head = headOf(path);
    EXPECT_EQ(head.failure.operation, nullptr);
    EXPECT_EQ(head.bytes.size(), std::min(length, kLimit));
    EXPECT_EQ(head.length, static_cast<std::int64_t>(length));
  }
}

// Bytes appended while the file is read are either read or not there yet: below the limit the
// length is never more than was read.
TEST(PosixInputFile, AFileGrowingWhileItIsReadIsListedAsRead) {
  TempDirectory directory;
  const std::string path = (directory.path() / "table").string();
  writeFile(path, std::vector<unsigned char>{});
  std::atomic<bool> done = false;
  std::thread appending([&] {
    int descriptor = open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    for (int round = 0; round < 20 && descriptor >= 0; ++round) {
      if (ftruncate(descriptor, 0) != 0) break;
      for (std::size_t length = 0; length < kLimit - 100; ++length) {
        if (write(descriptor, "\x05", 1) != 1) break;
      }
    }
    close(descriptor);
    done = true;
  });
  int reads = 0;
  while (!done || reads == 0) {
    FileHead head = headOf(path);
    ASSERT_EQ(head.length, static_cast<std::int64_t>(head.bytes.size())) << "read " << reads;
    ++reads;
  }
  appending.join();
}

}  // namespace
