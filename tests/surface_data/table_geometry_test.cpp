#include "surface_data/table_geometry.h"

#include <gtest/gtest.h>

namespace {

// The game's counts, as the manual and the help screen state them. Every other test works
// from the constants, so that a change of one fails here alone.
TEST(TableGeometry, IsTheGamesTwentyFourArchivesOf256TilesInPagesOf128) {
  EXPECT_EQ(kTilesPerArchive, 256);
  EXPECT_EQ(kTilesPerPage, 128);
  EXPECT_EQ(kArchiveCount, 24);
  EXPECT_EQ(kPagesPerArchive, 2);
  EXPECT_EQ(kPageCount, 48);
  EXPECT_EQ(kLastPage, 47);
  EXPECT_EQ(kTileCount, 6144);
}

}  // namespace
