#include "least_bytes.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace {

constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

std::size_t digits(int value) {
  std::size_t count = 1;
  for (; value >= 10; value /= 10) ++count;
  return count;
}

// "\e[nX", with n left out when it is 1.
std::size_t stepLength(int count) { return count == 1 ? 3 : 3 + digits(count); }

// "\e[r;cH", with the parts that default to 1 left out.
std::size_t absoluteMoveLength(int row, int column) {
  if (column == 1) return row == 1 ? 3 : 3 + digits(row);
  return row == 1 ? 4 + digits(column) : 4 + digits(row) + digits(column);
}

// Line feeds or reverse indexes ("\eM"), "\e[nB", "\e[nA" or "\e[rd".
std::size_t verticalMoveLength(int from, int to) {
  if (to == from) return 0;
  const int distance = to > from ? to - from : from - to;
  const std::size_t best = std::min(to == 1 ? 3 : 3 + digits(to), stepLength(distance));
  const std::size_t single = to > from ? 1 : 2;
  return std::min(best, single * static_cast<std::size_t>(distance));
}

// A carriage return, backspaces, characters written over the cells passed, "\e[nC", "\e[nD" or
// "\e[cG".
std::size_t horizontalMoveLength(int from, int to) {
  if (to == from) return 0;
  if (to == 1) return 1;
  const int distance = to > from ? to - from : from - to;
  return std::min({3 + digits(to), stepLength(distance), static_cast<std::size_t>(distance)});
}

bool isCubeLevel(int level) {
  return level == 0 || (level >= 95 && level <= 255 && (level - 95) % 40 == 0);
}

int cubeIndex(int level) { return level == 0 ? 0 : (level - 55) / 40; }

// The entry of the 256-colour palette's fixed part (16-255) that is exactly the colour, or -1.
// Entries 0-15 are left out: users change them.
int fixedPaletteEntry(Rgb colour) {
  if (isCubeLevel(colour.red) && isCubeLevel(colour.green) && isCubeLevel(colour.blue)) {
    return 16 + 36 * cubeIndex(colour.red) + 6 * cubeIndex(colour.green) + cubeIndex(colour.blue);
  }
  const bool grey = colour.red == colour.green && colour.green == colour.blue;
  if (grey && colour.red >= 8 && colour.red <= 238 && (colour.red - 8) % 10 == 0) {
    return 232 + (colour.red - 8) / 10;
  }
  return -1;
}

// "38;2;r;g;b", or "38;5;n" when a fixed palette entry is exactly the colour (likewise 48).
std::size_t colourLength(Rgb colour) {
  const std::size_t direct = 7 + digits(colour.red) + digits(colour.green) + digits(colour.blue);
  const int entry = fixedPaletteEntry(colour);
  return entry < 0 ? direct : std::min(direct, 5 + digits(entry));
}

// One SGR holding the parameters of the given lengths.
std::size_t sgrOf(std::size_t parameters, std::size_t count) {
  return count == 0 ? 0 : 3 + parameters + (count - 1);
}

// The shorter of the SGR that changes just the differing parts and the one that resets the
// pen first ("\e[;...m": the 0 may be left out) and then sets every part the reset undoes.
std::size_t sgrLength(const Pen& from, const Pen& to) {
  std::size_t parameters = 0;
  std::size_t count = 0;
  const auto add = [&](std::size_t length) {
    parameters += length;
    ++count;
  };
  if (to.foreground != from.foreground) add(colourLength(to.foreground));
  if (to.background != from.background) add(colourLength(to.background));
  if (to.bold != from.bold) add(to.bold ? 1 : 2);     // "1" / "22"
  if (to.blink != from.blink) add(to.blink ? 1 : 2);  // "5" / "25"
  const std::size_t direct = sgrOf(parameters, count);
  if (count == 0) return 0;
  const std::size_t reset = sgrOf(colourLength(to.foreground) + colourLength(to.background) +
                                      (to.bold ? 1 : 0) + (to.blink ? 1 : 0),
                                  3 + (to.bold ? 1 : 0) + (to.blink ? 1 : 0));
  return std::min(direct, reset);
}

Pen penOf(const CellLook& cell) {
  return {cell.foreground, cell.background, cell.bold, cell.blink};
}

bool samePen(const Pen& a, const Pen& b) {
  return a.foreground == b.foreground && a.background == b.background && a.bold == b.bold &&
         a.blink == b.blink;
}

std::size_t utf8Length(const CellLook& cell) {
  std::size_t length = 0;
  for (char32_t c : cell.characters) {
    if (c == 0) break;
    length += c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
  }
  return length;
}

}  // namespace

namespace {

// Characters written (or one repeated, "\e[nb") over `count` cells.
std::size_t passLength(int count) {
  return std::min(static_cast<std::size_t>(count), stepLength(count));
}

// The moves that do not begin by writing across the end of the cursor's row.
std::size_t moveWithinReach(const CursorPlace& from, int row, int column, int columns) {
  const int fromColumn = from.wrapPending ? columns : from.column;
  std::size_t best = absoluteMoveLength(row, column);
  if (from.wrapPending && row == from.row && column == columns) {
    best = 2;  // waiting to wrap after the cell: a backspace and the cell before written again
  } else {
    best = std::min(best, verticalMoveLength(from.row, row) +
                              horizontalMoveLength(fromColumn, column));
  }
  // By the first column: a carriage return and rows, "\e[nE" / "\e[nF" ("\eE" one down), or
  // "\e[rH".
  const int rowsApart = row > from.row ? row - from.row : from.row - row;
  std::size_t toFirstColumn = std::min(1 + verticalMoveLength(from.row, row), absoluteMoveLength(row, 1));
  if (rowsApart > 0) {
    toFirstColumn = std::min(toFirstColumn, rowsApart == 1 && row > from.row ? 2 : stepLength(rowsApart));
  }
  best = std::min(best, toFirstColumn + horizontalMoveLength(1, column));
  // From the end of the row above, characters written across the row end.
  if (row > 1) {
    const std::size_t toRowEnd =
        std::min(absoluteMoveLength(row - 1, columns),
                 verticalMoveLength(from.row, row - 1) + horizontalMoveLength(fromColumn, columns));
    best = std::min(best, toRowEnd + passLength(column));
  }
  return best;
}

}  // namespace

std::size_t leastMoveBytes(const CursorPlace& from, int row, int column, int rows, int columns) {
  const int landing = from.wrapPending ? from.row * columns : (from.row - 1) * columns + from.column - 1;
  const int target = (row - 1) * columns + column - 1;
  const bool canWrite = !from.wrapPending || from.row < rows;  // without scrolling
  if (landing == target && canWrite) return 0;
  std::size_t best = moveWithinReach(from, row, column, columns);
  if (!canWrite) return best;
  // Characters written over the cells up to it, wrapping at row ends, or up to the second
  // cell of the next row and a move from there.
  if (target > landing) best = std::min(best, passLength(target - landing));
  if (from.row < rows) {
    const int written = from.row * columns + 1 - landing;
    best = std::min(best, passLength(written) +
                              moveWithinReach({from.row + 1, 2, false}, row, column, columns));
  }
  return best;
}

namespace {

// What a changed cell asks of the pen: all of it, or for a blank only the background.
struct PenNeed {
  bool blank = false;
  Pen pen;

  bool operator==(const PenNeed& other) const {
    return blank == other.blank && (blank ? pen.background == other.pen.background
                                          : samePen(pen, other.pen));
  }
};

// The fewest SGR bytes from a pen that meets `from` to one that meets `to`: the change of the
// differing parts or a reset, and when either is a blank only its background.
std::size_t leastSgr(const PenNeed& from, const PenNeed& to) {
  if (!from.blank && !to.blank) return sgrLength(from.pen, to.pen);
  if (from.pen.background == to.pen.background) return 0;
  return sgrOf(colourLength(to.pen.background), 1);
}

// A stretch of changed cells in screen order that need one pen; a stretch may go on at the
// start of the next row, where the terminal wraps.
struct Segment {
  int first;
  int last;
  std::size_t need;
};

// Where a write could leave the cursor: the start, or after a changed cell.
struct Origin {
  CursorPlace place;
  std::size_t need;
  std::size_t segment;  // kNone for the start
};

// The bound, part by part (each part counts bytes no other part counts):
// - Each changed cell's last write: its character's bytes, or a repeat ("\e[nb") for a
//   stretch of cells that look alike.
// - Each segment's first cell written (in time, whichever cell that is) follows the last
//   write of a cell outside the segment, or the start: between them the cursor moves there
//   and the pen changes to the segment's, at least the shortest move plus the shortest SGR.
//   Characters written in between only to be written again count as moves over them.
// - The first segment written of a pen that no other changed cell can share (no blank with
//   its background) follows a cell of another pen: that entry costs at least its cheapest
//   entry from another pen, the difference counted once per pen.
// - The blanks of one background may instead be erased (bce): one erase, 3 bytes at least,
//   and its background set if no other pen has it, in place of everything counted for them
//   above.
// - The cursor placed and styled at the end.
class LeastUpdate {
 public:
  LeastUpdate(const ScreenFrame& before, const ScreenFrame& after)
      : before_(before), after_(after) {
    needs_.push_back({false, before.pen});
    origins_.push_back({{before.cursorRow, before.cursorColumn, false}, 0, kNone});
    for (int cell = 0; cell < after.rows * after.columns; ++cell) visit(cell);
    entries_.resize(segments_.size());
    for (std::size_t segment = 0; segment < segments_.size(); ++segment) measureEntry(segment);
  }

  std::size_t total() const {
    std::size_t total = cursorBytes();
    std::vector<Rgb> backgrounds;
    for (const PenNeed& need : needs_) {
      if (std::find(backgrounds.begin(), backgrounds.end(), need.pen.background) ==
          backgrounds.end()) {
        backgrounds.push_back(need.pen.background);
        total += backgroundCost(need.pen.background);
      }
    }
    return total;
  }

 private:
  struct Entry {
    std::size_t any = kNone;
    std::size_t fromOtherBackground = kNone;
  };

  const CellLook& cell(int index) const { return after_.cells[static_cast<std::size_t>(index)]; }

  void visit(int index) {
    const CellLook& look = cell(index);
    if (looksAlike(before_.cells[static_cast<std::size_t>(index)], look)) return;
    const PenNeed need{look.isBlank(), penOf(look)};
    const std::size_t needIndex = indexOf(need);
    if (segments_.empty() || segments_.back().last != index - 1 ||
        segments_.back().need != needIndex) {
      segments_.push_back({index, index, needIndex});
    }
    segments_.back().last = index;
    const int row = index / after_.columns + 1;
    const int column = index % after_.columns + 1;
    const CursorPlace after = column < after_.columns ? CursorPlace{row, column + 1, false}
                                                      : CursorPlace{row, column, true};
    origins_.push_back({after, needIndex, segments_.size() - 1});
  }

  std::size_t indexOf(const PenNeed& need) {
    // The start's pen is the first need, but only for cells that need all of it.
    const auto found = std::find(needs_.begin() + 1, needs_.end(), need);
    if (found != needs_.end()) return static_cast<std::size_t>(found - needs_.begin());
    if (need == needs_[0]) return 0;
    needs_.push_back(need);
    return needs_.size() - 1;
  }

  void measureEntry(std::size_t segmentIndex) {
    const Segment& segment = segments_[segmentIndex];
    Entry& entry = entries_[segmentIndex];
    for (int index = segment.first; index <= segment.last; ++index) {
      const int row = index / after_.columns + 1;
      const int column = index % after_.columns + 1;
      const std::size_t leftPart = index == segment.first ? 0 : leftPartEntry(segment);
      for (const Origin& origin : origins_) {
        if (origin.segment == segmentIndex) continue;
        const std::size_t cost =
            leftPart + leastMoveBytes(origin.place, row, column, after_.rows, after_.columns) +
            leastSgr(needs_[origin.need], needs_[segment.need]);
        entry.any = std::min(entry.any, cost);
        if (needs_[origin.need].pen.background != needs_[segment.need].pen.background) {
          entry.fromOtherBackground = std::min(entry.fromOtherBackground, cost);
        }
      }
    }
  }

  struct Cost {
    std::size_t bytes = 0;
    std::size_t firstFromElsewhere = kNone;

    void add(std::size_t characters, const Entry& entry) {
      bytes += characters + entry.any;
      if (entry.fromOtherBackground != kNone) {
        firstFromElsewhere = std::min(firstFromElsewhere, entry.fromOtherBackground - entry.any);
      }
    }
  };

  // When a segment is first written from one of its later cells, the cells before come after
  // a write elsewhere: a byte at least, unless the cell before the segment leads into it.
  std::size_t leftPartEntry(const Segment& segment) const {
    const int before = segment.first - 1;
    if (before < 0 || looksAlike(before_.cells[static_cast<std::size_t>(before)], cell(before))) {
      return 1;
    }
    const PenNeed left{cell(before).isBlank(), penOf(cell(before))};
    return leastSgr(left, needs_[segment.need]) == 0 ? 0 : 1;
  }

  // What the cells of one background take: characters and entries, and the first of them
  // written after a cell of another background, which the SGR setting it precedes. The blanks
  // may instead be erased: 3 bytes, and the background set if the erase comes first.
  std::size_t backgroundCost(Rgb background) const {
    Cost written;
    Cost blanks;
    for (std::size_t segment = 0; segment < segments_.size(); ++segment) {
      const PenNeed& need = needs_[segments_[segment].need];
      if (need.pen.background != background) continue;
      (need.blank ? blanks : written).add(characterBytes(segments_[segment]), entries_[segment]);
    }
    if (background == before_.pen.background) return written.bytes + blanks.bytes;
    const std::size_t first = std::min(written.firstFromElsewhere, blanks.firstFromElsewhere);
    const std::size_t printed = written.bytes + blanks.bytes + (first == kNone ? 0 : first);
    if (blanks.bytes == 0) return printed;
    const std::size_t setIt = sgrOf(colourLength(background), 1);
    return std::min(printed, written.bytes + 3 + std::min(written.firstFromElsewhere, setIt));
  }

  std::size_t characterBytes(const Segment& segment) const {
    std::size_t total = 0;
    for (int first = segment.first; first <= segment.last;) {
      int next = first + 1;
      while (next <= segment.last && looksAlike(cell(next), cell(first))) ++next;
      const int count = next - first;
      const std::size_t glyph = utf8Length(cell(first));
      total += count == 1 ? glyph
                          : std::min(glyph * static_cast<std::size_t>(count),
                                     glyph + stepLength(count - 1));
      first = next;
    }
    return total;
  }

  std::size_t cursorBytes() const {
    std::size_t total = 0;
    if (after_.cursorVisible) {
      std::size_t best = kNone;
      for (const Origin& origin : origins_) {
        best = std::min(best, leastMoveBytes(origin.place, after_.cursorRow, after_.cursorColumn,
                                             after_.rows, after_.columns));
      }
      total += best;
    }
    if (after_.cursorVisible != before_.cursorVisible) total += 6;  // "\e[?25h" / "\e[?25l"
    // One "\e[n q" sets the shape and the blinking; the default shape needs no number.
    const bool restyled = after_.cursorShape != before_.cursorShape ||
                          after_.cursorBlinking != before_.cursorBlinking;
    if (after_.cursorVisible && restyled) total += after_.cursorShape == 0 ? 4 : 5;
    return total;
  }

  const ScreenFrame& before_;
  const ScreenFrame& after_;
  std::vector<PenNeed> needs_;  // the start's pen first
  std::vector<Segment> segments_;
  std::vector<Origin> origins_;
  std::vector<Entry> entries_;  // by segment
};

}  // namespace

bool looksAlike(const CellLook& a, const CellLook& b) {
  if (a.isBlank() && b.isBlank()) return a.background == b.background;
  return a.characters == b.characters && a.width == b.width && a.foreground == b.foreground &&
         a.background == b.background && a.bold == b.bold && a.blink == b.blink;
}

std::size_t leastUpdateBytes(const ScreenFrame& before, const ScreenFrame& after) {
  return LeastUpdate(before, after).total();
}
