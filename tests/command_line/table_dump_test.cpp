#include "command_line/table_dump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "surface_data/table_geometry.h"
#include "surface_data/text_input_file.h"

namespace {

TEST(TableListing, CommentsOnTheLengthAndEachPageFrame) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::int64_t length;
    const char* listing;
  };
  const Case cases[] = {
      {"EmptyFile", {}, 0, "# 0 bytes\n"},
      {"OneTile", {12}, 1, "# 1 byte: tiles 0-0\n# archive 0, page 0\n0 plant\n"},
      {"BytesPastTheLastTileRead",
       {0, 16},
       9,
       "# 9 bytes: tiles 0-1; 7 bytes past tile 1 left out\n# archive 0, page 0\n0 none\n"
       "1 byte 16\n"},
      {"OneBytePastTheLastTileRead",
       {3},
       2,
       "# 2 bytes: tiles 0-0; 1 byte past tile 0 left out\n# archive 0, page 0\n0 wood\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tableListing({c.bytes, c.length, {}}), c.listing) << c.name;
  }
}

// The lines around the first tile of `page`: the page's comment between its neighbours.
std::string pageStart(int page) {
  const int first = page * kTilesPerPage;
  return "\n" + std::to_string(first - 1) + " ice\n# archive " +
         std::to_string(page / kPagesPerArchive) + ", page " + std::to_string(page) + "\n" +
         std::to_string(first) + " ice\n";
}

TEST(TableListing, StartsAPageCommentAtEveryPage) {
  const int tiles = kTilesPerArchive + 1;
  std::string listing = tableListing({std::vector<std::uint8_t>(tiles, 9), tiles, {}});
  EXPECT_NE(listing.find(pageStart(1)), std::string::npos);
  EXPECT_NE(listing.find(pageStart(kPagesPerArchive)), std::string::npos);
  EXPECT_EQ(std::count(listing.begin(), listing.end(), '#'), 2 + kPagesPerArchive);
}

// The first bytes are kept, the rest taken from the size or counted, whatever the blocks the
// file comes in.
TEST(ReadHead, KeepsTheFirstBytesAndCountsTheWholeFile) {
  struct Case {
    const char* name;
    std::size_t fileLength;
    std::size_t blockSize;
    std::size_t limit;
  };
  const Case cases[] = {
      {"Empty", 0, 4096, 10},
      {"ShorterThanTheLimit", 7, 3, 10},
      {"AsLongAsTheLimit", 10, 4, 10},
      {"LongerInSmallBlocks", kTileCount + 856, 1000, kTileCount},
      {"LongerInOneBlock", 10 * kTileCount, 100000, kTileCount},
  };
  for (const Case& c : cases) {
    for (bool sized : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (sized ? ", its size told" : ", a pipe"));
      std::string text(c.fileLength, '\0');
      for (std::size_t at = 0; at < text.size(); ++at) text[at] = static_cast<char>(at % 15);
      TextInputFile input(text, c.blockSize);
      if (!sized) input.size.reset();
      const FileHead head = readHead(input, "table.dat", c.limit);
      EXPECT_EQ(head.failure.operation, nullptr);
      EXPECT_EQ(head.length, static_cast<std::int64_t>(c.fileLength));
      const std::size_t kept = std::min(c.fileLength, c.limit);
      EXPECT_EQ(std::string(head.bytes.begin(), head.bytes.end()), text.substr(0, kept));
      EXPECT_STREQ(input.openedPath, "table.dat");
    }
  }
}

// A sparse file of 20 GiB: its length is its size, and nothing past the head is read. One that
// shrank below what was read is as long as what was read.
TEST(ReadHead, TakesTheLengthPastTheHeadFromTheSize) {
  constexpr std::size_t kBlock = 1024;
  const std::int64_t sparse = std::int64_t{20} << 30;
  const std::int64_t shrunk = 100;
  for (std::int64_t size : {sparse, shrunk}) {
    TextInputFile input(std::string(2 * kTileCount, 'x'), kBlock);
    input.size = size;
    const FileHead head = readHead(input, "table.dat", kTileCount);
    EXPECT_EQ(head.failure.operation, nullptr) << size;
    EXPECT_EQ(head.length, std::max<std::int64_t>(size, kTileCount)) << size;
    EXPECT_EQ(head.bytes.size(), std::size_t{kTileCount}) << size;
    EXPECT_EQ(input.reads(), static_cast<int>((kTileCount + kBlock - 1) / kBlock))
        << "only the head read";
  }
}

TEST(ReadHead, TellsTheCallThatFailed) {
  TextInputFile missing("");
  missing.openError = ENOENT;
  EXPECT_STREQ(readHead(missing, "a.dat", 10).failure.operation, "open");
  EXPECT_EQ(readHead(missing, "a.dat", 10).failure.error, ENOENT);

  // Failing before the limit, and while the rest of a pipe is counted.
  for (int failingRead : {0, 3}) {
    TextInputFile failing(std::string(20, 'x'), 4);
    failing.size.reset();
    failing.failingRead = failingRead;
    failing.readError = EIO;
    const FileHead head = readHead(failing, "a.dat", 10);
    EXPECT_STREQ(head.failure.operation, "read") << failingRead;
    EXPECT_EQ(head.failure.error, EIO) << failingRead;
    EXPECT_STREQ(head.failure.fileName, "a.dat") << failingRead;
  }
}

// A FIFO or a device might never end: it is refused before anything is read.
TEST(ReadHead, RefusesWhatIsNoRegularFile) {
  TextInputFile device(std::string(100, 'x'));
  device.regular = false;
  const FileHead head = readHead(device, "/dev/zero", 10);
  EXPECT_STREQ(head.failure.operation, "open");
  EXPECT_STREQ(head.failure.refusal, "not a regular file");
  EXPECT_EQ(device.reads(), 0);
}

}  // namespace
