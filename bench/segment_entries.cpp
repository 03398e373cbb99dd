#include "segment_entries.h"

#include <algorithm>

#include "least_bytes.h"

namespace {

std::size_t moveTo(const UpdateCells& cells, const CursorPlace& from, int cell) {
  return leastMoveBytes(from, cell / cells.columns() + 1, cell % cells.columns() + 1,
                        cells.after().rows, cells.columns());
}

// The cursor waiting to wrap after the last column shows there.
std::size_t moveToCursor(const UpdateCells& cells, const CursorPlace& from) {
  const ScreenFrame& after = cells.after();
  if (from.row == after.cursorRow && from.column == after.cursorColumn) return 0;
  return leastMoveBytes(from, after.cursorRow, after.cursorColumn, after.rows, after.columns);
}

// The start, and when the cursor stands in the last column also waiting to wrap there.
std::vector<CursorPlace> startPlaces(const ScreenFrame& before) {
  std::vector<CursorPlace> places{{before.cursorRow, before.cursorColumn, false}};
  if (before.cursorColumn == before.columns)
    places.push_back({before.cursorRow, before.cursorColumn, true});
  return places;
}

// No move from the place to the row takes fewer bytes: line feeds down, reverse indexes
// ("\eM", two bytes) up, and 3 bytes for any other way across rows.
std::size_t rowMoveFloor(const CursorPlace& from, int row) {
  if (row == from.row || (from.wrapPending && row == from.row + 1)) return 0;
  if (row < from.row) return std::min<std::size_t>(3, 2 * static_cast<std::size_t>(from.row - row));
  const int down = row - from.row - (from.wrapPending ? 1 : 0);
  return std::min<std::size_t>(3, static_cast<std::size_t>(down));
}

std::size_t segmentMoveFloor(const UpdateCells& cells, const CursorPlace& from,
                             const Segment& segment) {
  const int first = segment.first / cells.columns() + 1;
  const int last = segment.last / cells.columns() + 1;
  if (from.row >= first && from.row <= last) return 0;
  return std::min(rowMoveFloor(from, first), rowMoveFloor(from, last));
}

}  // namespace

EntryMoves::EntryMoves(const UpdateCells& cells)
    : cells_(cells),
      needs_(cells.needs().size()),
      intoFirst_(cells.segments().size() * needs_, kNoWay),
      intoLater_(cells.segments().size() * needs_, kNoWay),
      toCursor_(needs_, kNoWay) {
  for (const CursorPlace& start : startPlaces(cells.before())) origins_.push_back({start, 0, -1});
  for (int cell = 0; cell < cells.count(); ++cell) {
    if (cells.changed(cell))
      origins_.push_back({cells.placeAfter(cell), cells.needOf(cell), cells.segmentOf(cell)});
  }
  for (const Origin& origin : origins_) {
    toCursor_[origin.need] = std::min(toCursor_[origin.need], moveToCursor(cells, origin.place));
  }
  for (std::size_t segment = 0; segment < cells.segments().size(); ++segment) measure(segment);
}

// Origins close by first, so that those too far to do better can be passed over.
void EntryMoves::measure(std::size_t index) {
  const Segment& segment = cells_.segments()[index];
  for (const bool near : {true, false}) {
    for (const Origin& origin : origins_) {
      if (origin.segment == static_cast<int>(index)) continue;
      const std::size_t floor = segmentMoveFloor(cells_, origin.place, segment);
      std::size_t& first = intoFirst_[index * needs_ + origin.need];
      std::size_t& later = intoLater_[index * needs_ + origin.need];
      if ((floor < 3) != near || floor >= std::max(first, later)) continue;
      first = std::min(first, moveTo(cells_, origin.place, segment.first));
      for (int cell = segment.first + 1; cell <= segment.last; ++cell) {
        later = std::min(later, moveTo(cells_, origin.place, cell));
      }
    }
  }
}

std::size_t EntryMoves::ceiling(std::size_t segment) const {
  const std::size_t to = cells_.segments()[segment].need;
  std::size_t least = kNoWay;
  for (std::size_t need = 0; need < needs_; ++need) {
    if (cells_.needs()[need].blank) continue;
    const std::size_t move = std::min(intoFirst(segment, need), intoLater(segment, need) + 1);
    if (move < kNoWay) least = std::min(least, move + cells_.sgr(need, to));
  }
  return least;
}

CandidateVias::CandidateVias(const UpdateCells& cells, const EntryMoves& moves)
    : segments_(cells.segments().size()),
      first_(static_cast<std::size_t>(cells.count()) * segments_, 255),
      later_(static_cast<std::size_t>(cells.count()) * segments_, 255),
      toCursor_(static_cast<std::size_t>(cells.count()), kNoWay) {
  const auto& segments = cells.segments();
  std::vector<std::size_t> ceilings;
  // The pen parts first set that a claim may add to the entry take no more than the SGR from
  // the cell's pen, but for a byte when a reset ("\e[m") sets both.
  for (std::size_t index = 0; index < segments.size(); ++index)
    ceilings.push_back(moves.ceiling(index) + 1);
  for (int cell = 0; cell < cells.count(); ++cell) {
    if (cells.changed(cell) && !cells.look(cell).isBlank()) continue;
    const CursorPlace from = cells.placeAfter(cell);
    toCursor_[static_cast<std::size_t>(cell)] = moveToCursor(cells, from);
    for (std::size_t index = 0; index < segments.size(); ++index) {
      const Segment& segment = segments[index];
      // A move no shorter than the segment's entry can be counted leaves no shortfall.
      if (static_cast<int>(index) == cells.segmentOf(cell) ||
          segmentMoveFloor(cells, from, segment) >= ceilings[index])
        continue;
      std::size_t later = kNoWay;
      for (int target = segment.first + 1; target <= segment.last; ++target) {
        later = std::min(later, moveTo(cells, from, target));
      }
      const std::size_t offset = static_cast<std::size_t>(cell) * segments_ + index;
      first_[offset] =
          static_cast<std::uint8_t>(std::min<std::size_t>(255, moveTo(cells, from, segment.first)));
      later_[offset] = static_cast<std::uint8_t>(std::min<std::size_t>(255, later));
    }
  }
}

std::size_t CandidateVias::at(const std::vector<std::uint8_t>& table, int cell,
                              std::size_t segment) const {
  const std::uint8_t value = table[static_cast<std::size_t>(cell) * segments_ + segment];
  return value == 255 ? kNoWay : value;
}
