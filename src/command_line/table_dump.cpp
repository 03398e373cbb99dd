#include "command_line/table_dump.h"

#include "surface_data/surface_listing.h"
#include "surface_data/table_geometry.h"

namespace {

std::string lengthComment(const FileHead& head) {
  const auto tiles = static_cast<std::int64_t>(head.bytes.size());
  std::string line = "# " + std::to_string(head.length) + (head.length == 1 ? " byte" : " bytes");
  if (tiles > 0) line += ": tiles 0-" + std::to_string(tiles - 1);
  if (head.length > tiles) {
    line += "; " + std::to_string(head.length - tiles) + " bytes past tile " +
            std::to_string(tiles - 1) + " left out";
  }
  return line + '\n';
}

std::string pageComment(int page) {
  return "# archive " + std::to_string(page / kPagesPerArchive) + ", page " +
         std::to_string(page) + '\n';
}

}  // namespace

std::string tableListing(const FileHead& head) {
  std::string listing = lengthComment(head);
  const auto tiles = static_cast<int>(head.bytes.size());
  for (int tile = 0; tile < tiles; ++tile) {
    if (tile % kTilesPerPage == 0) listing += pageComment(tile / kTilesPerPage);
    listing += listingLine(tile, head.bytes[static_cast<std::size_t>(tile)]);
    listing += '\n';
  }
  return listing;
}
