/*
 * Prints RGB colours and maps them to the 16-entry PC palette, either to the closest entry or only
 * on an exact match.
 */
#include "harness/pc_palette.h"

#include <iomanip>
#include <limits>

namespace {

int squaredDistance(Rgb a, Rgb b) {
  const int red = a.red - b.red;
  const int green = a.green - b.green;
  const int blue = a.blue - b.blue;
  return red * red + green * green + blue * blue;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, Rgb colour) {
  const auto flags = out.flags();
  // The int conversions make the bytes print as numbers, not characters; the width is set again
  // because each output clears it.
  out << '#' << std::hex << std::uppercase << std::setfill('0') << std::setw(2) << int{colour.red}
      << std::setw(2) << int{colour.green} << std::setw(2) << int{colour.blue};
  out.flags(flags);
  return out;
}

int nearestPaletteIndex(Rgb colour) {
  int best = 0;
  int bestDistance = std::numeric_limits<int>::max();
  for (int index = 0; index < static_cast<int>(kPcPalette.size()); ++index) {
    const int distance = squaredDistance(colour, kPcPalette[index]);
    // Strictly less, so a tie goes to the lower index.
    if (distance < bestDistance) {
      best = index;
      bestDistance = distance;
    }
  }
  return best;
}

std::optional<int> exactPaletteIndex(Rgb colour) {
  // An exact match has distance 0, so the nearest search is sure to find it.
  const int nearest = nearestPaletteIndex(colour);
  if (kPcPalette[nearest] == colour) return nearest;
  return std::nullopt;
}
