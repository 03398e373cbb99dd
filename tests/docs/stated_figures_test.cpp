// The figures the README, the manual page and the design notes state that are constants of the
// code. Each row finds every statement of one figure in one file (the pattern's group is the
// figure as written there), so that a change of a constant fails this test alone, naming each
// place that must follow it. No other test pins a constant to its value.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <regex>
#include <string>
#include <vector>

#include "command_line/load_command.h"
#include "platform/keys/key_decoder.h"
#include "runtime/failure_report.h"
#include "support/source_file.h"
#include "surface_data/listing_reader.h"
#include "surface_data/table_geometry.h"

namespace {

struct StatedFigure {
  const char* constant;  // as the code names it
  std::string value;     // as the docs write it
  const char* file;
  const char* pattern;  // matches each statement of the figure; its group is the figure stated
};

std::string figure(long long number) { return std::to_string(number); }
std::string figure(std::chrono::milliseconds wait) { return std::to_string(wait.count()); }

const StatedFigure kStatedFigures[] = {
    {"KeyDecoder::escapeWait", figure(KeyDecoder::escapeWait), "README.md",
     R"(an Escape alone is Escape after (\d+) ms)"},
    {"KeyDecoder::escapeWait", figure(KeyDecoder::escapeWait), "docs/design.md",
     R"(Escape key once the input has been empty for (\d+) ms)"},
    {"KeyDecoder::sequenceWait", figure(KeyDecoder::sequenceWait), "README.md",
     R"(then\s+nothing for (\d+) ms)"},
    {"KeyDecoder::sequenceWait", figure(KeyDecoder::sequenceWait), "docs/design.md",
     R"(settled once the input has been empty for (\d+) ms)"},

    {"FailureReport::kPause", figure(FailureReport::kPause), "README.md", R"(a pause of (\d+) ms)"},
    {"FailureReport::kPause", figure(FailureReport::kPause), "surface.1", R"(a pause of (\d+) ms)"},

    {"kLongestListingLine", figure(kLongestListingLine), "README.md",
     R"(longer than (\d+) characters)"},
    {"kLongestListingLine", figure(kLongestListingLine), "surface.1",
     R"(longer than (\d+) characters)"},
    {"kListedErrors", figure(kListedErrors), "README.md", R"(the first (\d+) of them)"},
    {"kListedErrors", figure(kListedErrors), "surface.1", R"(the first (\d+) of them)"},
    {"kMostPasses", figure(kMostPasses), "README.md", R"([Aa]fter (\d+) (?:such )?passes)"},
    {"kMostPasses", figure(kMostPasses), "surface.1", R"([Aa]fter (\d+) (?:such )?passes)"},

    {"kTilesPerArchive", figure(kTilesPerArchive), "README.md", R"((\d+) to a tile archive)"},
    // The picture's rule: tile t at row (t mod 256) div 16, column t mod 16 of block t div 256.
    {"kTilesPerArchive", figure(kTilesPerArchive), "README.md",
     R"((?:\(\S+ mod |of block \S+ div )(\d+))"},
    {"kTilesPerArchive", figure(kTilesPerArchive), "surface.1",
     R"((?:\(\S+ mod |of block \S+ div )(\d+))"},
    {"kTilesPerPage", figure(kTilesPerPage), "README.md", R"((\d+) tiles a page)"},
    {"kTilesPerPage", figure(kTilesPerPage), "surface.1", R"(a page of (\d+) tiles)"},
    {"kPageCount", figure(kPageCount), "README.md", R"(\((\d+) pages[:,])"},
    {"kPageCount", figure(kPageCount), "surface.1", R"(\((\d+) pages[:,])"},
    {"kLastPage", figure(kLastPage), "README.md", R"(page 0 and (\d+) wrap)"},
    {"kLastPage", figure(kLastPage), "README.md", R"(below 0 shows page\s+(\d+))"},
    {"kLastPage", figure(kLastPage), "README.md", R"(above (\d+) page 0)"},
    {"kLastPage", figure(kLastPage), "surface.1", R"(page 0 and page (\d+) wrap)"},
    {"kArchiveCount - 1", figure(kArchiveCount - 1), "README.md", R"(archives\s+0-(\d+)\))"},
    {"kArchiveCount - 1", figure(kArchiveCount - 1), "surface.1",
     R"(tile archives 0\s+to (\d+)\))"},

    // The last tile, in the ranges of tiles, the listing's comment and the picture's titles.
    {"kTileCount - 1", figure(kTileCount - 1), "README.md",
     R"((?:tiles\s+0(?:-|\s+to\s+)|tile outside 0-|past tile\s+)(\d+))"},
    {"kTileCount - 1", figure(kTileCount - 1), "README.md", R"(tile (\d+): past the end)"},
    {"kTileCount - 1", figure(kTileCount - 1), "surface.1",
     R"((?:tiles\s+0(?:-|\s+to\s+)|past tile\s+)(\d+))"},
    {"kTileCount - 1", figure(kTileCount - 1), "surface.1", R"(tile (\d+): past the end)"},
    {"kTileCount - 1", figure(kTileCount - 1), "surface.1", R"(tile\s+is 0 to (\d+))"},
    {"kTileCount", figure(kTileCount), "README.md", R"(offset (\d+) on)"},
    {"kTileCount", figure(kTileCount), "README.md", R"(SVG image of its (\d+) tiles)"},
    {"kTileCount", figure(kTileCount), "surface.1", R"(offset (\d+) on)"},
    {"kTileCount", figure(kTileCount), "docs/design.md", R"(its first (\d+)\s+bytes)"},
    // The example of a 7000-byte file's length line.
    {"7000 - kTileCount", figure(7000 - kTileCount), "README.md",
     R"(7000 bytes: tiles 0-\d+; (\d+)\s+bytes past)"},
};

std::string place(const char* file, const std::string& text, std::ptrdiff_t position) {
  const auto line = std::count(text.begin(), text.begin() + position, '\n') + 1;
  return std::string(file) + ':' + std::to_string(line);
}

// "file:line: ..." for each statement of the figure that differs, or one line when none is found.
void findMisstatements(const StatedFigure& stated, std::vector<std::string>& misstated) {
  const std::string text = sourceFileText(stated.file);
  const std::regex pattern(stated.pattern);
  bool found = false;
  for (std::sregex_iterator match(text.begin(), text.end(), pattern), end; match != end; ++match) {
    found = true;
    if ((*match)[1] == stated.value) continue;
    misstated.push_back(place(stated.file, text, match->position(1)) + ": states " +
                        (*match)[1].str() + " where " + stated.constant + " is " + stated.value);
  }
  if (!found) {
    misstated.push_back(std::string(stated.file) + ": states " + stated.constant + " (" +
                        stated.value + ") nowhere that /" + stated.pattern + "/ finds");
  }
}

TEST(StatedFigures, AreTheConstantsOfTheCode) {
  std::vector<std::string> misstated;
  for (const StatedFigure& stated : kStatedFigures) findMisstatements(stated, misstated);
  std::string list;
  for (const std::string& line : misstated) list += line + '\n';
  EXPECT_TRUE(misstated.empty())
      << "Make these places state the code's figures (where a statement was reworded, its "
         "pattern here):\n"
      << list;
}

}  // namespace
