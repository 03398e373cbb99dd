#include "command_line/table_picture.h"

#include <expat.h>
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "runtime/printable_text.h"
#include "surface_data/table_geometry.h"

namespace {

// A square of the picture: its class, the place of its corner on the page, its title.
struct Square {
  std::string kind;
  int x = 0;
  int y = 0;
  std::string title;
};

// What a reader of the picture sees: its squares, its texts and the fills of its classes.
struct Picture {
  bool wellFormed = false;
  std::string error;
  std::vector<Square> squares;
  std::vector<std::string> texts;
  std::map<std::string, std::string> fills;  // by class
  std::string background;                    // the class of the page's rectangle
};

// Reads the picture as any XML reader would, following the groups' translations.
class PictureReader {
 public:
  Picture read(const std::string& svg) {
    XML_Parser parser = XML_ParserCreate("UTF-8");
    XML_SetUserData(parser, this);
    XML_SetElementHandler(parser, &PictureReader::start, &PictureReader::end);
    XML_SetCharacterDataHandler(parser, &PictureReader::characters);
    picture_.wellFormed = XML_Parse(parser, svg.data(), static_cast<int>(svg.size()), 1) ==
                          XML_STATUS_OK;
    if (!picture_.wellFormed) {
      picture_.error = std::string(XML_ErrorString(XML_GetErrorCode(parser))) + " at line " +
                       std::to_string(XML_GetCurrentLineNumber(parser));
    }
    XML_ParserFree(parser);
    return picture_;
  }

 private:
  static std::map<std::string, std::string> attributesOf(const XML_Char** attributes) {
    std::map<std::string, std::string> named;
    for (; *attributes != nullptr; attributes += 2) named[attributes[0]] = attributes[1];
    return named;
  }

  static void start(void* data, const XML_Char* element, const XML_Char** attributes) {
    auto& reader = *static_cast<PictureReader*>(data);
    const std::string name = element;
    auto named = attributesOf(attributes);
    reader.content_.clear();
    if (name == "g") {
      std::smatch match;
      static const std::regex translation(R"(translate\((-?\d+),(-?\d+)\))");
      std::pair<int, int> offset = reader.offsets_.back();
      if (std::regex_match(named["transform"], match, translation)) {
        offset.first += std::stoi(match[1]);
        offset.second += std::stoi(match[2]);
      }
      reader.offsets_.push_back(offset);
    } else if (name == "path") {
      std::smatch match;
      static const std::regex corner(R"(M(\d+) (\d+).*)");
      Square square{named["class"], 0, 0, ""};
      if (std::regex_match(named["d"], match, corner)) {
        square.x = reader.offsets_.back().first + std::stoi(match[1]);
        square.y = reader.offsets_.back().second + std::stoi(match[2]);
      }
      reader.picture_.squares.push_back(square);
      reader.inPath_ = true;
    } else if (name == "rect") {
      reader.picture_.background = named["class"];
    }
  }

  static void end(void* data, const XML_Char* element) {
    auto& reader = *static_cast<PictureReader*>(data);
    const std::string name = element;
    if (name == "g") reader.offsets_.pop_back();
    if (name == "path") reader.inPath_ = false;
    if (name == "title" && reader.inPath_) reader.picture_.squares.back().title = reader.content_;
    if (name == "text") reader.picture_.texts.push_back(reader.content_);
    if (name == "style") {
      static const std::regex rule(R"(\.(\w+)\{fill:([^;}]+))");
      for (std::sregex_iterator match(reader.content_.begin(), reader.content_.end(), rule), last;
           match != last; ++match) {
        reader.picture_.fills[(*match)[1]] = (*match)[2];
      }
    }
  }

  static void characters(void* data, const XML_Char* text, int length) {
    static_cast<PictureReader*>(data)->content_.append(text, static_cast<std::size_t>(length));
  }

  Picture picture_;
  std::vector<std::pair<int, int>> offsets_{{0, 0}};
  std::string content_;
  bool inPath_ = false;
};

Picture pictureOf(const FileHead& head) { return PictureReader().read(tablePicture(head)); }

// The squares of the tiles, by tile number, and of the legend, by their titles.
std::vector<Square> tileSquares(const Picture& picture) {
  std::vector<Square> tiles;
  for (const Square& square : picture.squares) {
    if (square.title.starts_with("tile ")) tiles.push_back(square);
  }
  return tiles;
}

bool hasText(const Picture& picture, const std::string& text) {
  return std::find(picture.texts.begin(), picture.texts.end(), text) != picture.texts.end();
}

// A name that markup and a terminal would both misread, and bytes of every kind.
const char* const kAwkwardName = "a&b<\"c\"\x01.dat";

FileHead smallTable() { return {{5, 14, 200, 0, 10, 5}, 9, {}, kAwkwardName}; }

TEST(TablePicture, IsOneDocumentWithASquareForEveryTileInOrder) {
  const Picture picture = pictureOf(smallTable());
  ASSERT_TRUE(picture.wellFormed) << picture.error;
  const std::vector<Square> tiles = tileSquares(picture);
  ASSERT_EQ(tiles.size(), static_cast<std::size_t>(kTileCount));
  for (int tile : {0, 1, 17, kTilesPerArchive - 1, 5 * kTilesPerArchive, kTileCount - 1}) {
    EXPECT_TRUE(tiles[static_cast<std::size_t>(tile)].title.starts_with(
        "tile " + std::to_string(tile) + ": "))
        << tile;
  }
}

TEST(TablePicture, NamesAndColoursEachTileByWhatItHolds) {
  const Picture picture = pictureOf(smallTable());
  ASSERT_TRUE(picture.wellFormed) << picture.error;
  const std::vector<Square> tiles = tileSquares(picture);
  ASSERT_EQ(tiles.size(), static_cast<std::size_t>(kTileCount));
  auto fill = [&](std::size_t tile) { return picture.fills.at(tiles[tile].kind); };
  EXPECT_EQ(tiles[0].title, "tile 0: water");
  EXPECT_EQ(tiles[1].title, "tile 1: lava");
  EXPECT_EQ(tiles[2].title, "tile 2: byte 200");
  EXPECT_EQ(tiles[3].title, "tile 3: none");
  EXPECT_EQ(tiles[6].title, "tile 6: past the end");
  EXPECT_EQ(fill(0), "#1965b0");
  EXPECT_EQ(fill(5), fill(0)) << "one colour a material";
  EXPECT_EQ(fill(1), "#dc050c");
  EXPECT_EQ(fill(4), "#4eb265");
  EXPECT_EQ(fill(3), picture.fills.at(picture.background)) << "none is the background";
  EXPECT_NE(tiles[2].kind, tiles[3].kind) << "a byte above 14 is marked apart from none";
  EXPECT_EQ(fill(6), "none") << "past the end, an outline";
  EXPECT_EQ(tiles[kTileCount - 1].kind, tiles[6].kind);

  // Fifteen materials, fifteen colours.
  std::set<std::string> colours;
  for (int material = 0; material < 15; ++material) {
    colours.insert(picture.fills.at("m" + std::to_string(material)));
  }
  EXPECT_EQ(colours.size(), 15u);
}

// Tile t lies at row (t mod 256) div 16, column t mod 16 of its archive's block; six blocks a row.
TEST(TablePicture, LaysEachArchiveOutAsABlockOfSixteenBySixteen) {
  const std::vector<Square> tiles = tileSquares(pictureOf(smallTable()));
  ASSERT_EQ(tiles.size(), static_cast<std::size_t>(kTileCount));
  auto at = [&](int tile) { return tiles[static_cast<std::size_t>(tile)]; };
  const int pitch = at(1).x - at(0).x;
  EXPECT_GT(pitch, 0);
  EXPECT_EQ(at(15).x - at(0).x, 15 * pitch);
  EXPECT_EQ(at(16).x, at(0).x);
  EXPECT_EQ(at(16).y - at(0).y, pitch);
  EXPECT_EQ(at(255).y - at(0).y, 15 * pitch);
  // The next archive to the right, with a gap; the seventh below the first.
  EXPECT_EQ(at(kTilesPerArchive).y, at(0).y);
  EXPECT_GT(at(kTilesPerArchive).x, at(15).x + pitch);
  EXPECT_EQ(at(6 * kTilesPerArchive).x, at(0).x);
  EXPECT_GT(at(6 * kTilesPerArchive).y, at(255).y + pitch);
  EXPECT_EQ(at(kTileCount - 1).y, at((kArchiveCount - 6) * kTilesPerArchive + 255).y);
}

TEST(TablePicture, HeadsEachBlockAndCountsEachMaterialInTheLegend) {
  const Picture picture = pictureOf(smallTable());
  ASSERT_TRUE(picture.wellFormed) << picture.error;
  const std::string name = printableText(kAwkwardName);
  EXPECT_TRUE(hasText(picture, name + ": 9 bytes: tiles 0-5; 3 bytes past tile 5 left out"));
  EXPECT_TRUE(hasText(picture, "archive 0, pages 0-1"));
  const std::string lastHeading = "archive " + std::to_string(kArchiveCount - 1) + ", pages " +
                                  std::to_string(kLastPage - 1) + "-" + std::to_string(kLastPage);
  EXPECT_TRUE(hasText(picture, lastHeading));
  EXPECT_TRUE(hasText(picture, "water, key 5: 2 tiles"));
  EXPECT_TRUE(hasText(picture, "lava, key ]: 1 tile"));
  EXPECT_TRUE(hasText(picture, "none, key `: 1 tile"));
  EXPECT_TRUE(hasText(picture, "stone, key 1: 0 tiles"));
  EXPECT_TRUE(hasText(picture, "byte above 14: 1 tile"));
  EXPECT_TRUE(hasText(picture, "past the end: " + std::to_string(kTileCount - 6) + " tiles"));
}

// The longest squares are those of bytes above 14: under 100 bytes a tile, legend included, a
// whole table of them stays well under 1 MB.
TEST(TablePicture, AWholeTableStaysWellUnderAMegabyte) {
  const FileHead head{std::vector<std::uint8_t>(kTileCount, 200), kTileCount, {}, "surface.dat"};
  EXPECT_LT(tablePicture(head).size(), 100u * kTileCount);
}

}  // namespace
