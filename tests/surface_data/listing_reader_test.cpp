#include "surface_data/listing_reader.h"

#include <cerrno>
#include <string>

#include <gtest/gtest.h>

#include "surface_data/surface_listing.h"
#include "surface_data/text_input_file.h"

namespace {

Listing read(const std::string& text, std::size_t blockSize = 4096) {
  TextInputFile input(text, blockSize);
  return readListing(input);
}

const std::string kLastTile = std::to_string(kTileCount - 1);

// The limits the manual states; every other test works from the constants.
TEST(ListingReader, LimitsAreTheDocumentedOnes) {
  EXPECT_EQ(kLongestListingLine, 256u);
  EXPECT_EQ(kListedErrors, 20u);
}

TEST(ListingReader, TakesEveryFormOfAGoodLineWhereverTheBlocksSplitIt) {
  const std::string text =
      "# a comment\n"
      "\n"
      "0 none\n"
      "  1\tstone  \r\n"
      "   # an indented comment\n"
      " \t \n" +
      kLastTile + " lava\n"
      "7 byte 255\n"
      "8 byte 0\n"
      "0 byte 0\n"  // the same value again is no conflict
      "0012 ice\n"
      "9 goo";  // no line end after the last line
  for (std::size_t blockSize : {1, 2, 3, 7, 4096}) {
    Listing listing = read(text, blockSize);
    EXPECT_EQ(listing.errorCount, 0) << "block size " << blockSize;
    std::array<std::optional<std::uint8_t>, kTileCount> expected{};
    expected[0] = 0;
    expected[1] = 1;
    expected[kTileCount - 1] = 14;
    expected[7] = 255;
    expected[8] = 0;
    expected[12] = 9;
    expected[9] = 13;
    EXPECT_EQ(listing.bytes, expected) << "block size " << blockSize;
  }
}

TEST(ListingReader, EveryLineTheTextFormPrintsReadsAsItsByte) {
  std::string text;
  for (const SurfaceType& type : kSurfaceTypes) text += listingLine(type.number, type.number) + '\n';
  text += listingLine(15, 200) + '\n';
  Listing listing = read(text);
  ASSERT_EQ(listing.errorCount, 0);
  for (const SurfaceType& type : kSurfaceTypes) EXPECT_EQ(listing.bytes[type.number], type.number);
  EXPECT_EQ(listing.bytes[15], 200);
}

struct BadLine {
  std::string line;
  std::string problem;
};

// Each bad line comes as line 2, after a line that sets tile 0 to stone.
const BadLine kBadLines[] = {
    {"5 wod", "unknown material 'wod'"},
    {"5 Ice", "unknown material 'Ice'"},
    {"5 water\x01", "unknown material 'water\\x01'"},
    {"5 x\x9b" "2J\xc2\x9b" "1;1Hok\x7f", "unknown material 'x\\x9B2J\\xC2\\x9B1;1Hok\\x7F'"},
    {"5 \xff\xc3(\xe2\x82ok\xc3\xa9", "unknown material '\\xFF\\xC3(\\xE2\\x82ok\xc3\xa9'"},
    {std::to_string(kTileCount) + " ice",
     "tile " + std::to_string(kTileCount) + " is outside 0-" + kLastTile},
    {"99999999999999999999999 ice", "tile 99999999999999999999999 is outside 0-" + kLastTile},
    {"-1 ice", "expected a tile number, found '-1'"},
    {"\xEF\xBB\xBF" "5 ice", "expected a tile number, found '\\xEF\\xBB\\xBF5'"},
    {"+1 ice", "expected a tile number, found '+1'"},
    {"ice 5", "expected a tile number, found 'ice'"},
    {"5", "no material after the tile"},
    {"5 byte", "no number after 'byte'"},
    {"5 byte x", "'byte' needs a number 0-255, not 'x'"},
    {"5 byte -1", "'byte' needs a number 0-255, not '-1'"},
    {"5 byte 256", "byte 256 is outside 0-255"},
    {"5 ice extra", "unexpected 'extra' at the end"},
    {"5 byte 3 4", "unexpected '4' at the end"},
    {"5 ice # a remark", "unexpected '#' at the end"},
    {"0 metal", "tile 0 has another value on line 1"},
    {"0 byte 2", "tile 0 has another value on line 1"},
};

TEST(ListingReader, EachBadLineIsNamedByItsNumberAndItsProblem) {
  for (const BadLine& bad : kBadLines) {
    Listing listing = read("0 stone\n" + bad.line + "\n7 ice\n");
    ASSERT_EQ(listing.errorCount, 1) << bad.line;
    EXPECT_EQ(listing.errors[0].line, 2) << bad.line;
    EXPECT_EQ(listing.errors[0].problem, bad.problem) << bad.line;
    EXPECT_EQ(listing.bytes[7], 9) << "the lines after a bad one are read on: " << bad.line;
  }
}

TEST(ListingReader, ALongLineIsAnErrorOfItsOwnAndTheNextLineIsRead) {
  std::string atTheLimit = "1 ice" + std::string(kLongestListingLine - 5, ' ');
  std::string overTheLimit = "2 ice" + std::string(kLongestListingLine - 4, ' ');
  std::string farOver = "4 ice" + std::string(400 * kLongestListingLine, ' ');
  Listing listing = read(atTheLimit + "\n" + overTheLimit + "\n3 ice\n" + farOver, 1000);
  EXPECT_EQ(listing.bytes[1], 9);
  EXPECT_FALSE(listing.bytes[2].has_value());
  EXPECT_EQ(listing.bytes[3], 9);
  ASSERT_EQ(listing.errorCount, 2);
  EXPECT_EQ(listing.errors[0].line, 2);
  EXPECT_EQ(listing.errors[0].problem,
            "longer than " + std::to_string(kLongestListingLine) + " characters");
  EXPECT_EQ(listing.errors[1].line, 4);
}

// As editors on other systems save a listing: a byte-order mark first and CRLF line ends,
// neither of which counts towards the line limit; read in blocks of one byte and of many.
TEST(ListingReader, AByteOrderMarkAndTheCrOfALineEndAreNoPartOfTheLine) {
  const std::string atTheLimit = "1 ice" + std::string(kLongestListingLine - 5, ' ');
  const std::string overTheLimit = atTheLimit + ' ';
  const std::string text = "\xEF\xBB\xBF" + atTheLimit + "\r\n2 ice\r\n" + overTheLimit +
                           "\r\n\xEF\xBB\xBF" "3 ice\r\n4 ice\r";
  for (std::size_t blockSize : {std::size_t{1}, std::size_t{4096}}) {
    SCOPED_TRACE(blockSize);
    Listing listing = read(text, blockSize);
    EXPECT_EQ(listing.bytes[1], 9);
    EXPECT_EQ(listing.bytes[2], 9);
    EXPECT_EQ(listing.bytes[4], 9);
    ASSERT_EQ(listing.errorCount, 2);
    EXPECT_EQ(listing.errors[0].line, 3);
    EXPECT_EQ(listing.errors[0].problem,
              "longer than " + std::to_string(kLongestListingLine) + " characters");
    EXPECT_EQ(listing.errors[1].line, 4) << "only the listing's start may hold the mark";
  }
}

TEST(ListingReader, KeepsTheFirstBadLinesAndCountsThemAll) {
  const std::size_t badLines = 25 * kListedErrors;
  std::string text;
  for (std::size_t line = 1; line <= 2 * badLines; ++line) {
    text += line % 2 == 0 ? "x\n" : "1 ice\n";
  }
  Listing listing = read(text);
  EXPECT_EQ(listing.errorCount, static_cast<std::int64_t>(badLines));
  ASSERT_EQ(listing.errors.size(), kListedErrors);
  EXPECT_EQ(listing.errors.front().line, 2);
  EXPECT_EQ(listing.errors.back().line, static_cast<std::int64_t>(2 * kListedErrors));
}

TEST(ListingReader, AFailedReadIsTold) {
  TextInputFile input("0 ice\n1 ice\n", 6);
  input.failingRead = 1;
  input.readError = EIO;
  EXPECT_EQ(readListing(input).readError, EIO);
}

TEST(ListingReader, AnEmptyListingAsksForNothing) {
  Listing listing = read("");
  EXPECT_EQ(listing.errorCount, 0);
  EXPECT_EQ(listing.readError, 0);
  EXPECT_EQ(listing.bytes, (std::array<std::optional<std::uint8_t>, kTileCount>{}));
}

}  // namespace
