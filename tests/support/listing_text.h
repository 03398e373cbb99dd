#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "surface_data/surface_table.h"

// The listing of a table's bytes, one `<tile> <name>` or `<tile> byte <N>` line per tile the
// file holds, tiles 0-6143 at most, as the text form of a table is printed.
inline std::string listingOf(const std::vector<unsigned char>& bytes) {
  std::string text;
  const std::size_t tiles = std::min<std::size_t>(bytes.size(), kTileCount);
  for (std::size_t tile = 0; tile < tiles; ++tile) {
    const unsigned char byte = bytes[tile];
    text += std::to_string(tile) + ' ';
    text += byte < kSurfaceTypeCount ? std::string(kSurfaceTypes[byte].helpName)
                                     : "byte " + std::to_string(byte);
    text += '\n';
  }
  return text;
}
