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
      {"BytesPastTheLastTileRead", {0, 16}, 9,
       "# 9 bytes: tiles 0-1; 7 bytes past tile 1 left out\n# archive 0, page 0\n0 none\n"
       "1 byte 16\n"},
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

// The first bytes are kept, the rest counted, whatever the blocks the file comes in.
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
    std::string text(c.fileLength, '\0');
    for (std::size_t at = 0; at < text.size(); ++at) text[at] = static_cast<char>(at % 15);
    TextInputFile input(text, c.blockSize);
    const FileHead head = readHead(input, "table.dat", c.limit);
    EXPECT_EQ(head.failure.operation, nullptr) << c.name;
    EXPECT_EQ(head.length, static_cast<std::int64_t>(c.fileLength)) << c.name;
    const std::size_t kept = std::min(c.fileLength, c.limit);
    EXPECT_EQ(std::string(head.bytes.begin(), head.bytes.end()), text.substr(0, kept)) << c.name;
    EXPECT_STREQ(input.openedPath, "table.dat") << c.name;
  }
}

TEST(ReadHead, TellsTheCallThatFailed) {
  TextInputFile missing("");
  missing.openError = ENOENT;
  EXPECT_STREQ(readHead(missing, "a.dat", 10).failure.operation, "open");
  EXPECT_EQ(readHead(missing, "a.dat", 10).failure.error, ENOENT);

  // Failing before the limit, and while the rest is counted.
  for (int failingRead : {0, 3}) {
    TextInputFile failing(std::string(20, 'x'), 4);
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
