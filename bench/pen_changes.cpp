/*
 * Counts the bytes of the shortest SGR sequences that take the pen from one state to another,
 * without building the sequences. Each colour is priced as direct RGB or as a fixed palette entry,
 * Parameters adds up the prices of the parts that differ, and sgrOf puts them into one sequence.
 * The functions on PenNeed reuse this for pairs of cells, where a blank settles nothing but the
 * background.
 */
#include "pen_changes.h"

#include <algorithm>

#include "sequence_lengths.h"

namespace {

// Accepts 0, 95, 135, 175, 215 and 255: the first step is 95, the later ones 40.
bool isCubeLevel(int level) {
  return level == 0 || (level >= 95 && level <= 255 && (level - 95) % 40 == 0);
}

// Holds only for levels that isCubeLevel accepts: 95 gives 1, 255 gives 200 / 40 = 5.
int cubeIndex(int level) { return level == 0 ? 0 : (level - 55) / 40; }

// The entry of the 256-colour palette's fixed part (16-255) that is exactly the colour, or -1.
// Entries 0-15 are left out: users change them.
int fixedPaletteEntry(Rgb colour) {
  if (isCubeLevel(colour.red) && isCubeLevel(colour.green) && isCubeLevel(colour.blue)) {
    return 16 + 36 * cubeIndex(colour.red) + 6 * cubeIndex(colour.green) + cubeIndex(colour.blue);
  }
  const bool grey = colour.red == colour.green && colour.green == colour.blue;
  if (grey && colour.red >= 8 && colour.red <= 238 && (colour.red - 8) % 10 == 0) {
    // Grey 8 gives 232 and grey 238 gives 255, the last entry.
    return 232 + (colour.red - 8) / 10;
  }
  return -1;
}

bool samePen(const Pen& a, const Pen& b) {
  return a.foreground == b.foreground && a.background == b.background && a.bold == b.bold &&
         a.blink == b.blink;
}

}  // namespace

std::size_t colourLength(Rgb colour) {
  // The 7 is "38;2;" and two more semicolons. Pure red costs 7 + 3 + 1 + 1 = 12 directly, but 5 +
  // 3 = 8 as entry 196.
  const std::size_t direct = 7 + digits(colour.red) + digits(colour.green) + digits(colour.blue);
  const int entry = fixedPaletteEntry(colour);
  return entry < 0 ? direct : std::min(direct, 5 + digits(entry));
}

std::size_t sgrOf(std::size_t parameters, std::size_t count) {
  // Escape, bracket and "m" make 3, and semicolons stand between parameters only.
  return count == 0 ? 0 : 3 + parameters + (count - 1);
}

namespace {

// The parameters that set the parts of `to` that differ from `from`.
struct Parameters {
  std::size_t length = 0;
  std::size_t count = 0;

  Parameters(const Pen& from, const Pen& to) {
    if (to.foreground != from.foreground) add(colourLength(to.foreground));
    if (to.background != from.background) add(colourLength(to.background));
    if (to.bold != from.bold) add(to.bold ? 1 : 2);     // "1" / "22"
    if (to.blink != from.blink) add(to.blink ? 1 : 2);  // "5" / "25"
  }
  void add(std::size_t bytes) {
    length += bytes;
    ++count;
  }
};

}  // namespace

std::size_t sgrLength(const Pen& from, const Pen& to, const Pen& reset) {
  const Parameters change(from, to);
  if (change.count == 0) return 0;
  const Parameters afterReset(reset, to);
  // The reset counts as a parameter of no bytes, so its separator is still paid: bold alone after
  // it is "\e[;1m", 5 bytes.
  return std::min(sgrOf(change.length, change.count),
                  sgrOf(afterReset.length, afterReset.count + 1));
}

std::size_t backgroundSgrLength(Rgb background, const Pen& reset) {
  return background == reset.background ? sgrOf(0, 1) : sgrOf(colourLength(background), 1);
}

Pen penOf(const CellLook& cell) {
  return {cell.foreground, cell.background, cell.bold, cell.blink};
}

bool PenNeed::operator==(const PenNeed& other) const {
  return blank == other.blank &&
         (blank ? pen.background == other.pen.background : samePen(pen, other.pen));
}

PenNeed needOf(const CellLook& cell) { return {cell.isBlank(), penOf(cell)}; }

std::size_t leastSgr(const PenNeed& from, const PenNeed& to, const Pen& reset) {
  if (!from.blank && !to.blank) return sgrLength(from.pen, to.pen, reset);
  if (from.pen.background == to.pen.background) return 0;
  if (to.blank) return backgroundSgrLength(to.pen.background, reset);
  // From a blank's pen, which may have all of `to` but its background.
  const Parameters afterReset(reset, to.pen);
  return std::min(sgrOf(colourLength(to.pen.background), 1),
                  sgrOf(afterReset.length, afterReset.count + 1));
}

std::size_t leastSgrToNewForeground(const PenNeed& from, const PenNeed& to, const Pen& reset) {
  Pen start = from.pen;
  if (from.blank) {
    start = to.pen;
    start.background = from.pen.background;
  }
  // Flipping the lowest bit makes the foregrounds differ, so that sgrLength charges for setting
  // it; the price depends only on the colour set.
  if (start.foreground == to.pen.foreground) start.foreground.red ^= 1;
  return sgrLength(start, to.pen, reset);
}
