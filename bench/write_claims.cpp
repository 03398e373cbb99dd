#include "write_claims.h"

#include <algorithm>

namespace {

bool candidate(const UpdateCells& cells, const EraseChoice& choice, int cell) {
  return !cells.changed(cell) || choice.erasableCell(cell);
}

}  // namespace

WriteClaims::WriteClaims(const UpdateCells& cells, const CandidateVias& vias,
                         const EraseChoice& choice, const SegmentCharges& charges,
                         std::size_t cursorMove)
    : cells_(cells),
      vias_(vias),
      choice_(choice),
      charges_(charges),
      shortfalls_(static_cast<std::size_t>(cells.count()), 0) {
  measureSgrVias();
  for (int cell = 0; cell < cells.count(); ++cell) {
    if (candidate(cells, choice, cell)) measure(cell, cursorMove);
  }
}

std::size_t WriteClaims::via(int cell, std::size_t segment) const {
  const std::size_t move = std::min(vias_.intoFirst(cell, segment),
                                    vias_.intoLater(cell, segment) + charges_.of(segment).leftPart);
  return move >= kNoWay ? kNoWay : move + sgrVia(cells_.needOf(cell), segment);
}

// The SGR bytes between the last segment write before the cell's write and the next
// segment's, which change the pen from that write's to the cell's and on to the segment's,
// and are no fewer than one change from the first to the last. Writes of the segment's own
// cells are no such last write.
void WriteClaims::measureSgrVias() {
  const std::size_t count = cells_.needs().size();
  origins_.assign(count, 0);
  ++origins_[0];  // the start
  for (int cell = 0; cell < cells_.count(); ++cell) {
    if (choice_.segmentCell(cell)) ++origins_[cells_.needOf(cell)];
  }
  sgrVias_.assign(count * count, kNoWay);
  sameVias_.assign(count * count, kNoWay);
  for (std::size_t via = 0; via < count; ++via) {
    for (std::size_t to = 0; to < count; ++to) {
      std::size_t& least = sgrVias_[via * count + to];
      for (std::size_t from = 0; from < count; ++from) {
        if (origins_[from] == 0 || from == to) continue;
        least = std::min(least, sgrThrough(from, via, to));
      }
      sameVias_[via * count + to] = std::min(least, sgrThrough(to, via, to));
    }
  }
  for (const Segment& segment : cells_.segments()) {
    sameOutside_.push_back(origins_[segment.need] >
                           static_cast<std::size_t>(segment.last - segment.first + 1));
  }
}

std::size_t WriteClaims::sgrThrough(std::size_t from, std::size_t via, std::size_t to) const {
  return std::max(cells_.sgr(from, to), cells_.sgr(from, via) + cells_.sgr(via, to));
}

std::size_t WriteClaims::sgrVia(std::size_t via, std::size_t segment) const {
  const std::size_t at = via * cells_.needs().size() + cells_.segments()[segment].need;
  return sameOutside_[segment] ? sameVias_[at] : sgrVias_[at];
}

// What the segment's entry is counted in all, as far as it matters after a write of the
// cell: a first-set background or foreground the cell's own pen part already meets was set
// before the write, by bytes of their own.
std::size_t WriteClaims::counted(int cell, std::size_t segment) const {
  const EntryCharge& charge = charges_.of(segment);
  const PenNeed& from = cells_.needs()[cells_.needOf(cell)];
  const PenNeed& to = cells_.needs()[cells_.segments()[segment].need];
  std::size_t total = charge.any;
  if (from.pen.background != to.pen.background) total += charge.backgroundClaim;
  if (!from.blank && !to.blank && from.pen.foreground != to.pen.foreground)
    total += charge.foregroundClaim;
  return total;
}

std::size_t WriteClaims::shortfallInto(int cell, std::size_t segment) const {
  const std::size_t total = counted(cell, segment);
  const std::size_t from = via(cell, segment);
  return from < total ? total - from : 0;
}

// Against each segment's entry, the entry of a segment's left part, and the move to the cursor.
void WriteClaims::measure(int cell, std::size_t cursorMove) {
  std::size_t shortfall = 0;
  const auto reach = [&](std::size_t counted, std::size_t from) {
    if (from < counted) shortfall = std::max(shortfall, counted - from);
  };
  for (std::size_t segment = 0; segment < cells_.segments().size(); ++segment) {
    const EntryCharge& charge = charges_.of(segment);
    if (charge.any >= kNoWay) continue;
    if (vias_.intoFirst(cell, segment) >= kNoWay && vias_.intoLater(cell, segment) >= kNoWay)
      continue;
    shortfall = std::max(shortfall, shortfallInto(cell, segment));
    if (charge.leftPart > 0) {
      reach(charge.leftPart, vias_.intoFirst(cell, segment) + sgrVia(cells_.needOf(cell), segment));
    }
  }
  if (cells_.after().cursorVisible) reach(cursorMove, vias_.toCursor(cell));
  shortfalls_[static_cast<std::size_t>(cell)] = shortfall;
}
