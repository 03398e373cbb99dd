#include "command_line/table_picture.h"

#include <array>
#include <string_view>

#include "runtime/printable_text.h"
#include "surface_data/surface_listing.h"
#include "surface_data/surface_table.h"

namespace {

// An archive is a square block of tiles, its rows the tiles' rows of 16 on the pages.
constexpr int kBlockTiles = 16;
static_assert(kBlockTiles * kBlockTiles == kTilesPerArchive, "an archive is a square block");
constexpr int kBlocksAcross = 6;
constexpr int kBlocksDown = kArchiveCount / kBlocksAcross;
static_assert(kBlocksAcross * kBlocksDown == kArchiveCount, "the blocks fill their rows");

// In pixels. The square is a pixel short of the pitch, so that two neighbours of one colour
// still show as two tiles.
constexpr int kPitch = 10;
constexpr int kSquare = kPitch - 1;
constexpr int kBlockSide = kBlockTiles * kPitch;
constexpr int kHeading = 16;  // above a block, for its archive's and pages' numbers
constexpr int kGap = 20;
constexpr int kMargin = 20;
constexpr int kTextLine = 20;
constexpr int kBlocksTop = kMargin + kTextLine;  // below the file's line
constexpr int kWidth = 2 * kMargin + kBlocksAcross * kBlockSide + (kBlocksAcross - 1) * kGap;
constexpr int kLegendTop = kBlocksTop + kBlocksDown * (kHeading + kBlockSide + kGap);
constexpr int kLegendAcross = 5;
constexpr int kLegendWidth = (kWidth - 2 * kMargin) / kLegendAcross;
constexpr int kLegendEntries = kSurfaceTypeCount + 2;  // and a byte above 14, past the end
constexpr int kLegendLines = (kLegendEntries + kLegendAcross - 1) / kLegendAcross;
constexpr int kHeight = kLegendTop + kLegendLines * kTextLine + kMargin;

constexpr const char* kBackground = "#ffffff";
// Paul Tol's discrete rainbow of 14 colours, told apart with the common colour-vision
// deficiencies, one to each material but none, which is the background.
constexpr std::array<const char*, kSurfaceTypeCount> kMaterialColours = {{
    kBackground,
    "#ae76a3",
    "#5289c7",
    "#f6c141",
    "#d1bbd7",
    "#1965b0",
    "#e8601c",
    "#f1932d",
    "#cae0ab",
    "#7bafde",
    "#4eb265",
    "#882e72",
    "#90c987",
    "#f7f056",
    "#dc050c",
}};

// The classes of the tiles that show no material.
constexpr const char* kOtherByte = "x";
constexpr const char* kPastTheEnd = "p";

std::string materialClass(int number) { return std::string("m") + std::to_string(number); }

std::string styleSheet() {
  std::string style = "<style>\ntext{font:12px sans-serif;fill:#000000}\n.bg{fill:";
  style += std::string(kBackground) + "}\n";
  for (int number = 0; number < kSurfaceTypeCount; ++number) {
    style += '.' + materialClass(number) +
             "{fill:" + kMaterialColours[static_cast<std::size_t>(number)] + "}\n";
  }
  style += '.' + std::string(kOtherByte) + "{fill:" + kBackground + ";stroke:#000000}\n";
  style += '.' + std::string(kPastTheEnd) + "{fill:none;stroke:#999999}\n";
  return style + "</style>\n";
}

std::string escaped(std::string_view text) {
  std::string markup;
  for (char character : text) {
    switch (character) {
      case '&':
        markup += "&amp;";
        break;
      case '<':
        markup += "&lt;";
        break;
      case '>':
        markup += "&gt;";
        break;
      case '"':
        markup += "&quot;";
        break;
      default:
        markup += character;
    }
  }
  return markup;
}

std::string text(int x, int y, std::string_view content) {
  return "<text x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\">" +
         escaped(content) + "</text>\n";
}

// One tile's square at (x, y), a byte above 14 crossed corner to corner.
std::string square(int x, int y, const std::string& kind, std::string_view title) {
  static const std::string side = std::to_string(kSquare);
  static const std::string outline = 'h' + side + 'v' + side + "h-" + side + 'z';
  static const std::string cross =
      'l' + side + ' ' + side + "m0-" + side + "l-" + side + ' ' + side;
  std::string path =
      "<path class=\"" + kind + "\" d=\"M" + std::to_string(x) + ' ' + std::to_string(y) + outline;
  if (kind == kOtherByte) path += cross;
  return path + "\"><title>" + escaped(title) + "</title></path>\n";
}

std::string kindOf(int tile, const FileHead& head) {
  if (static_cast<std::size_t>(tile) >= head.bytes.size()) return kPastTheEnd;
  const std::uint8_t byte = head.bytes[static_cast<std::size_t>(tile)];
  return byte < kSurfaceTypeCount ? materialClass(byte) : kOtherByte;
}

std::string tileTitle(int tile, const FileHead& head) {
  const std::string what = static_cast<std::size_t>(tile) < head.bytes.size()
                               ? materialText(head.bytes[static_cast<std::size_t>(tile)])
                               : "past the end";
  return "tile " + std::to_string(tile) + ": " + what;
}

std::string archiveBlock(int archive, const FileHead& head) {
  const int left = kMargin + archive % kBlocksAcross * (kBlockSide + kGap);
  const int top = kBlocksTop + archive / kBlocksAcross * (kHeading + kBlockSide + kGap);
  const int firstPage = archive * kPagesPerArchive;
  std::string block = "<g transform=\"translate(" + std::to_string(left) + ',' +
                      std::to_string(top + kHeading) + ")\">\n";
  block += text(0, -4,
                "archive " + std::to_string(archive) + ", pages " + std::to_string(firstPage) +
                    '-' + std::to_string(firstPage + kPagesPerArchive - 1));
  for (int index = 0; index < kTilesPerArchive; ++index) {
    const int tile = archive * kTilesPerArchive + index;
    block += square(index % kBlockTiles * kPitch, index / kBlockTiles * kPitch, kindOf(tile, head),
                    tileTitle(tile, head));
  }
  return block + "</g>\n";
}

std::string tiles(int count) { return std::to_string(count) + (count == 1 ? " tile" : " tiles"); }

std::string legendEntry(int entry, const std::string& kind, const std::string& label) {
  const int left = kMargin + entry % kLegendAcross * kLegendWidth;
  const int top = kLegendTop + entry / kLegendAcross * kTextLine;
  return square(left, top, kind, label) + text(left + kPitch + 6, top + kSquare, label);
}

std::string legend(const FileHead& head) {
  std::array<int, kSurfaceTypeCount> counts{};
  int otherBytes = 0;
  for (std::uint8_t byte : head.bytes) {
    if (byte < kSurfaceTypeCount) {
      ++counts[byte];
    } else {
      ++otherBytes;
    }
  }
  std::string entries;
  for (const SurfaceType& type : kSurfaceTypes) {
    entries += legendEntry(type.number, materialClass(type.number),
                           std::string(type.helpName) + ", key " + type.key + ": " +
                               tiles(counts[type.number]));
  }
  entries += legendEntry(kSurfaceTypeCount, kOtherByte, "byte above 14: " + tiles(otherBytes));
  const int pastTheEnd = kTileCount - static_cast<int>(head.bytes.size());
  entries += legendEntry(kSurfaceTypeCount + 1, kPastTheEnd, "past the end: " + tiles(pastTheEnd));
  return entries;
}

}  // namespace

std::string tablePicture(const FileHead& head) {
  const std::string width = std::to_string(kWidth);
  const std::string height = std::to_string(kHeight);
  const std::string name = printableText(head.name);
  std::string picture =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
      width + "\" height=\"" + height + "\" viewBox=\"0 0 " + width + ' ' + height +
      "\">\n<title>" + escaped(name) + "</title>\n";
  picture += styleSheet();
  picture += "<rect class=\"bg\" width=\"" + width + "\" height=\"" + height + "\"/>\n";
  picture += text(kMargin, kMargin + 4, name + ": " + lengthSummary(head));
  for (int archive = 0; archive < kArchiveCount; ++archive) picture += archiveBlock(archive, head);
  return picture + legend(head) + "</svg>\n";
}
