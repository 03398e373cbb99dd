/*
 * Compares two screens and turns the update into tables looked up by cell, need and segment. The
 * constructor fills them in one pass over the cells in screen order, then works out the SGR bytes
 * between each two needs; after that the object only answers lookups and small sums. It keeps
 * references to both frames, which must outlive it, and uses one cell number for both, so they
 * must have the same size.
 */
#include "update_cells.h"

#include <algorithm>

#include "sequence_lengths.h"

UpdateCells::UpdateCells(const ScreenFrame& before, const ScreenFrame& after)
    : before_(before), after_(after) {
  needs_.push_back({false, before.pen});
  int run = -1;
  for (int cell = 0; cell < count(); ++cell) {
    const CellLook& now = look(cell);
    changed_.push_back(!looksAlike(before.cells[static_cast<std::size_t>(cell)], now));
    needOf_.push_back(indexOf(::needOf(now)));
    blankBackgroundOf_.push_back(now.isBlank() ? blankBackgroundIndex(now.background) : -1);
    // Unchanged cells are numbered too, so one run can reach across the gap between two segments.
    if (cell == 0 || !looksAlike(look(cell - 1), now)) ++run;
    alikeRunOf_.push_back(run);
    segmentOf_.push_back(-1);
    if (!changed(cell)) continue;
    // Changed cells 3, 4 and 6 with one need become segments 3..4 and 6..6, split by the unchanged
    // cell 5.
    if (segments_.empty() || segments_.back().last != cell - 1 ||
        segments_.back().need != needOf(cell)) {
      segments_.push_back({cell, cell, needOf(cell)});
    }
    segments_.back().last = cell;
    segmentOf_.back() = static_cast<int>(segments_.size() - 1);
  }
  // Has to follow the loop: sgr() looks at from * needs_.size() + to, so a need added later would
  // shift every row but the first.
  measureSgrs();
}

void UpdateCells::measureSgrs() {
  for (const PenNeed& from : needs_) {
    for (const PenNeed& to : needs_) {
      sgr_.push_back(leastSgr(from, to, after_.resetPen));
      sgrToNewForeground_.push_back(leastSgrToNewForeground(from, to, after_.resetPen));
    }
  }
}

// With 80 columns, cell 78 leaves the cursor in column 80; cell 79 leaves it there too, but
// waiting to wrap.
CursorPlace UpdateCells::placeAfter(int cell) const {
  const int row = cell / columns() + 1;
  const int column = cell % columns() + 1;
  return column < columns() ? CursorPlace{row, column + 1, false} : CursorPlace{row, column, true};
}

std::size_t UpdateCells::indexOf(const PenNeed& need) {
  // The start's pen is the first need, but only for cells that need all of it.
  const auto found = std::find(needs_.begin() + 1, needs_.end(), need);
  if (found != needs_.end()) return static_cast<std::size_t>(found - needs_.begin());
  if (need == needs_[0]) return 0;
  needs_.push_back(need);
  return needs_.size() - 1;
}

int UpdateCells::blankBackgroundIndex(Rgb background) {
  const auto found = std::find(blankBackgrounds_.begin(), blankBackgrounds_.end(), background);
  if (found != blankBackgrounds_.end()) return static_cast<int>(found - blankBackgrounds_.begin());
  blankBackgrounds_.push_back(background);
  return static_cast<int>(blankBackgrounds_.size() - 1);
}

std::size_t UpdateCells::glyphBytes(int cell) const {
  std::size_t length = 0;
  for (char32_t c : look(cell).characters) {
    if (c == 0) break;
    // The length in UTF-8, summed over all the cell's characters: "e" with U+0301 takes 1 + 2 = 3.
    length += c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
  }
  return length;
}

std::size_t UpdateCells::runBytes(int first, int last) const {
  // A repeat may follow the same character written just before the run, outside it.
  const int count = last - first + 1;
  // Five one-byte cells take min(5, 4) = 4 bytes, as a repeat; three take min(3, 4) = 3, written
  // out.
  return std::min(glyphBytes(first) * static_cast<std::size_t>(count), stepLength(count));
}

// Adds up the alike runs, each cut off at the segment's end: "aaaaab" takes 4 + 1 = 5.
std::size_t UpdateCells::characterBytes(const Segment& segment) const {
  std::size_t total = 0;
  for (int first = segment.first; first <= segment.last;) {
    int last = first;
    while (last < segment.last && alikeRunOf(last + 1) == alikeRunOf(first)) ++last;
    total += runBytes(first, last);
    first = last + 1;
  }
  return total;
}
