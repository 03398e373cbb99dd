#include "command_line/table_dump.h"

#include <gtest/gtest.h>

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

TEST(TableListing, StartsAPageCommentEvery128Tiles) {
  std::string listing = tableListing({std::vector<std::uint8_t>(257, 9), 257, {}});
  EXPECT_NE(listing.find("\n127 ice\n# archive 0, page 1\n128 ice\n"), std::string::npos);
  EXPECT_NE(listing.find("\n255 ice\n# archive 1, page 2\n256 ice\n"), std::string::npos);
  EXPECT_EQ(std::count(listing.begin(), listing.end(), '#'), 4);
}

}  // namespace
