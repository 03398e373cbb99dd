#include "command_line/table_dump.h"

#include <gtest/gtest.h>

#include "surface_data/table_geometry.h"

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

}  // namespace
