#include "surface_data/surface_listing.h"

#include "surface_data/surface_table.h"

std::string materialText(std::uint8_t byte) {
  if (byte < kSurfaceTypeCount) return std::string(kSurfaceTypes[byte].helpName);
  return "byte " + std::to_string(byte);
}

std::string listingLine(int tile, std::uint8_t byte) {
  return std::to_string(tile) + ' ' + materialText(byte);
}
