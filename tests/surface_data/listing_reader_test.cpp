#include "surface_data/listing_reader.h"

#include <cerrno>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "surface_data/surface_listing.h"
#include "support/utf16_text.h"
#include "surface_data/text_input_file.h"

namespace {

Listing read(const std::string& text, std::size_t blockSize = 4096) {
  TextInputFile input(text, blockSize);
  return readListing(input);
}

const std::string kLastTile = std::to_string(kTileCount - 1);

TEST(ListingReader, TakesEveryFormOfAGoodLineWhereverTheBlocksSplitIt) {
  const std::string text =
      "# a comment\n"
      "\n"
      "0 none\n"
      "  1\tstone  \r\n"
      "   # an indented comment\n"
      " \t \n" +
      kLastTile +
      " lava\n"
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
  for (const SurfaceType& type : kSurfaceTypes)
    text += listingLine(type.number, type.number) + '\n';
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
    {"5 x\x9b"
     "2J\xc2\x9b"
     "1;1Hok\x7f",
     "unknown material 'x\\x9B2J\\xC2\\x9B1;1Hok\\x7F'"},
    {"5 \xff\xc3(\xe2\x82ok\xc3\xa9", "unknown material '\\xFF\\xC3(\\xE2\\x82ok\xc3\xa9'"},
    {std::to_string(kTileCount) + " ice",
     "tile " + std::to_string(kTileCount) + " is outside 0-" + kLastTile},
    {"99999999999999999999999 ice", "tile 99999999999999999999999 is outside 0-" + kLastTile},
    {"\xEF\xBB\xBF"
     "5 ice",
     "expected a tile number, found '\\xEF\\xBB\\xBF5'"},
    {"ice 5", "expected a tile number, found 'ice'"},
    {"5", "no material after the tile"},
    {"5 byte", "no number after 'byte'"},
    {"5 byte x", "'byte' needs a number 0-255, not 'x'"},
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
                           "\r\n\xEF\xBB\xBF"
                           "3 ice\r\n4 ice\r";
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

enum class Encoding { Utf8, Utf8Marked, Utf16LittleEndian, Utf16BigEndian };

// `utf8` as a listing in `encoding`, without the byte-order mark for UTF-16.
std::string unmarked(const std::string& utf8, Encoding encoding) {
  if (encoding == Encoding::Utf8 || encoding == Encoding::Utf8Marked) return utf8;
  return utf16Of(utf8, encoding == Encoding::Utf16LittleEndian).value();
}

std::string encoded(const std::string& utf8, Encoding encoding) {
  switch (encoding) {
    case Encoding::Utf8:
      return utf8;
    case Encoding::Utf8Marked:
      return "\xEF\xBB\xBF" + utf8;
    case Encoding::Utf16LittleEndian:
      return "\xFF\xFE" + unmarked(utf8, encoding);
    case Encoding::Utf16BigEndian:
      return "\xFE\xFF" + unmarked(utf8, encoding);
  }
  return "";
}

struct EncodingCase {
  const char* name;
  Encoding encoding;
};

const EncodingCase kEncodings[] = {
    {"UTF-8", Encoding::Utf8},
    {"UTF-8 with its mark", Encoding::Utf8Marked},
    {"UTF-16LE with its mark", Encoding::Utf16LittleEndian},
    {"UTF-16BE with its mark", Encoding::Utf16BigEndian},
};

const std::string kAtTheLimit = "1 ice" + std::string(kLongestListingLine - 5, ' ');

// Windows PowerShell writes UTF-16LE with CRLF line ends; characters outside the BMP come as
// surrogate pairs.
const std::string kGoodListing = "# tiles \xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80\r\n0 stone\r\n" +
                                 kAtTheLimit + "\r\n\r\n7 byte 200";
const std::string kBadListing =
    "0 stone\r\n5 wod\r\n" + kAtTheLimit + " \r\n" + "# \xF0\x9F\x98\x80\n6 \xC3\xA9\n7 ice";

TEST(ListingReader, ReadsUtf8AndMarkedUtf16AlikeWhereverTheBlocksSplitThem) {
  const std::vector<std::pair<std::int64_t, std::string>> expectedErrors = {
      {2, "unknown material 'wod'"},
      {3, "longer than " + std::to_string(kLongestListingLine) + " characters"},
      {5, "unknown material '\xC3\xA9'"},
  };
  for (const EncodingCase& encoding : kEncodings) {
    for (std::size_t blockSize : {1, 3, 4096}) {
      SCOPED_TRACE(std::string(encoding.name) + ", blocks of " + std::to_string(blockSize));
      Listing good = read(encoded(kGoodListing, encoding.encoding), blockSize);
      EXPECT_EQ(good.errorCount, 0);
      std::array<std::optional<std::uint8_t>, kTileCount> expected{};
      expected[0] = 1;
      expected[1] = 9;
      expected[7] = 200;
      EXPECT_EQ(good.bytes, expected);

      Listing bad = read(encoded(kBadListing, encoding.encoding), blockSize);
      std::vector<std::pair<std::int64_t, std::string>> errors;
      for (const ListingError& error : bad.errors) errors.emplace_back(error.line, error.problem);
      EXPECT_EQ(errors, expectedErrors);
      EXPECT_EQ(bad.bytes[7], 9);
    }
  }
}

TEST(ListingReader, Utf16WithoutAMarkIsRefusedSayingSo) {
  for (Encoding encoding : {Encoding::Utf16LittleEndian, Encoding::Utf16BigEndian}) {
    for (const std::string& listing : {std::string("# tiles\r\n0 stone\r\n"), std::string("0")}) {
      Listing refused = read(unmarked(listing, encoding), 1);
      ASSERT_GE(refused.errorCount, 1) << listing;
      EXPECT_EQ(refused.errors[0].line, 1);
      EXPECT_EQ(refused.errors[0].problem,
                "looks like UTF-16 without a byte-order mark: save it as UTF-8, or as UTF-16 "
                "with the mark");
    }
  }
}

struct BrokenUtf16 {
  const char* name;
  std::string bytes;  // after the little-endian mark
  std::int64_t line;
  const char* problem;
};

const char* const kUnpaired = "a UTF-16 surrogate without its pair";

const BrokenUtf16 kBrokenUtf16[] = {
    {"cut in the middle of a unit",
     unmarked("0 stone\r\n1 ice\r\n", Encoding::Utf16LittleEndian) + "2", 3,
     "an odd byte at the end: UTF-16 comes in pairs of bytes"},
    {"cut in the last line's middle",
     unmarked("0 stone\r\n1 ic", Encoding::Utf16LittleEndian) + "e", 2,
     "an odd byte at the end: UTF-16 comes in pairs of bytes"},
    {"a first half at the end",
     unmarked("0 stone\n1 ice ", Encoding::Utf16LittleEndian) + "\x3D\xD8", 2, kUnpaired},
    {"a first half before the line end",
     unmarked("0 stone\n# ", Encoding::Utf16LittleEndian) + "\x3D\xD8" +
         unmarked("\n1 ice\n", Encoding::Utf16LittleEndian),
     2, kUnpaired},
    {"a second half alone",
     unmarked("0 stone\n# ", Encoding::Utf16LittleEndian) + std::string("\x00\xDE", 2) +
         unmarked("x\n1 ice\n", Encoding::Utf16LittleEndian),
     2, kUnpaired},
    {"two first halves",
     unmarked("0 stone\n# ", Encoding::Utf16LittleEndian) +
         std::string("\x3D\xD8\x3D\xD8\x00\xDE", 6) +
         unmarked("\n1 ice\n", Encoding::Utf16LittleEndian),
     2, kUnpaired},
};

// Each fault is a bad line of its own: the lines around it are read.
TEST(ListingReader, AUtf16FaultIsABadLine) {
  for (const BrokenUtf16& broken : kBrokenUtf16) {
    SCOPED_TRACE(broken.name);
    for (std::size_t blockSize : {1, 4096}) {
      Listing listing = read("\xFF\xFE" + broken.bytes, blockSize);
      ASSERT_EQ(listing.errorCount, 1);
      EXPECT_EQ(listing.errors[0].line, broken.line);
      EXPECT_EQ(listing.errors[0].problem, broken.problem);
      EXPECT_EQ(listing.bytes[0], 1);
    }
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
