#include "surface_data/surface_listing.h"

#include "surface_data/surface_table.h"

std::string listingLine(int tile, std::uint8_t byte) {
  std::string line = std::to_string(tile) + ' ';
  if (byte < kSurfaceTypeCount) return line += kSurfaceTypes[byte].helpName;
  return line += "byte " + std::to_string(byte);
}
