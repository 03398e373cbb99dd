#include "segment_charges.h"

#include <algorithm>

#include "repeat_chains.h"
#include "sequence_lengths.h"

SegmentCharges::SegmentCharges(const UpdateCells& cells, const EntryMoves& moves,
                               const EraseChoice& choice)
    : cells_(cells), moves_(moves), choice_(choice), charges_(cells.segments().size()) {
  for (std::size_t segment = 0; segment < charges_.size(); ++segment) {
    if (choice.counted(cells.segments()[segment])) measure(segment);
  }
  claimFirstBackgrounds();
  claimFirstForegrounds();
  segmentBytes_ = chainedBytes();
  for (std::size_t need = 0; need < cells.needs().size(); ++need) {
    if (choice.needCounted(need)) cursorMove_ = std::min(cursorMove_, moves.toCursor(need));
  }
}

void SegmentCharges::measure(std::size_t index) {
  const Segment& segment = cells_.segments()[index];
  EntryCharge& charge = charges_[index];
  charge.leftPart = leftPartEntry(segment);
  const PenNeed& to = cells_.needs()[segment.need];
  for (std::size_t need = 0; need < cells_.needs().size(); ++need) {
    if (!choice_.needCounted(need)) continue;
    const std::size_t move =
        std::min(moves_.intoFirst(index, need), moves_.intoLater(index, need) + charge.leftPart);
    if (move >= kNoWay) continue;
    const PenNeed& from = cells_.needs()[need];
    const std::size_t sgr = cells_.sgr(need, segment.need);
    charge.any = std::min(charge.any, move + sgr);
    const bool otherBackground = from.pen.background != to.pen.background;
    if (otherBackground)
      charge.fromOtherBackground = std::min(charge.fromOtherBackground, move + sgr);
    if (to.blank || (!from.blank && from.pen.foreground == to.pen.foreground)) continue;
    const std::size_t newForeground = move + cells_.sgrToNewForeground(need, segment.need);
    charge.fromOtherForeground = std::min(charge.fromOtherForeground, newForeground);
    if (otherBackground) charge.fromOtherBoth = std::min(charge.fromOtherBoth, newForeground);
  }
}

// When a segment is first written from one of its later cells, the cells before come after
// a write elsewhere: a byte at least, unless the cell before the segment leads into it.
std::size_t SegmentCharges::leftPartEntry(const Segment& segment) const {
  const int before = segment.first - 1;
  if (before < 0 || !choice_.segmentCell(before)) return 1;
  return cells_.sgr(cells_.needOf(before), segment.need) == 0 ? 0 : 1;
}

// A background the terminal has not yet is set first by the SGR into the first segment of it
// written, which then comes from a write of another background; or, before that, for an
// erase, for a changed blank written alone, or passed through: an SGR with it, and one more
// away from it.
void SegmentCharges::claimFirstBackgrounds() {
  std::vector<Rgb> backgrounds;
  for (const Segment& segment : cells_.segments()) {
    const Rgb background = cells_.needs()[segment.need].pen.background;
    if (choice_.counted(segment) &&
        std::find(backgrounds.begin(), backgrounds.end(), background) == backgrounds.end()) {
      backgrounds.push_back(background);
    }
  }
  for (int index = 0; index < static_cast<int>(cells_.blankBackgrounds().size()); ++index) {
    const Rgb background = cells_.blankBackgrounds()[static_cast<std::size_t>(index)];
    if (choice_.erasable(index) &&
        std::find(backgrounds.begin(), backgrounds.end(), background) == backgrounds.end()) {
      backgrounds.push_back(background);
    }
  }
  for (const Rgb background : backgrounds) {
    if (background == cells_.before().pen.background) continue;
    std::size_t best = backgroundSgrLength(background, cells_.after().resetPen);
    for (std::size_t segment = 0; segment < charges_.size(); ++segment) {
      const EntryCharge& charge = charges_[segment];
      if (charge.any >= kNoWay ||
          cells_.needs()[cells_.segments()[segment].need].pen.background != background)
        continue;
      if (charge.fromOtherBackground < kNoWay)
        best = std::min(best, charge.fromOtherBackground - charge.any);
    }
    firstSetBytes_ += best;
    for (std::size_t segment = 0; segment < charges_.size(); ++segment) {
      if (cells_.needs()[cells_.segments()[segment].need].pen.background == background)
        charges_[segment].backgroundClaim = best;
    }
  }
}

// Likewise a foreground, whose parameter set in an SGR that does more takes its length and a
// separator. Where a segment is the first of its background too, the two come from a write
// of neither: what that costs beyond the background's claim.
void SegmentCharges::claimFirstForegrounds() {
  std::vector<Rgb> foregrounds;
  for (std::size_t segment = 0; segment < charges_.size(); ++segment) {
    const PenNeed& need = cells_.needs()[cells_.segments()[segment].need];
    if (charges_[segment].any >= kNoWay || need.blank ||
        need.pen.foreground == cells_.before().pen.foreground)
      continue;
    if (std::find(foregrounds.begin(), foregrounds.end(), need.pen.foreground) ==
        foregrounds.end()) {
      foregrounds.push_back(need.pen.foreground);
    }
  }
  for (const Rgb foreground : foregrounds) {
    // The reset's foreground takes the reset's empty parameter only.
    std::size_t best =
        foreground == cells_.after().resetPen.foreground ? 1 : colourLength(foreground) + 1;
    for (std::size_t segment = 0; segment < charges_.size(); ++segment) {
      const EntryCharge& charge = charges_[segment];
      const PenNeed& need = cells_.needs()[cells_.segments()[segment].need];
      if (charge.any >= kNoWay || need.blank || need.pen.foreground != foreground) continue;
      if (charge.fromOtherForeground < kNoWay)
        best = std::min(best, charge.fromOtherForeground - charge.any);
      if (charge.fromOtherBoth < kNoWay) {
        best = std::min(best, charge.fromOtherBoth - charge.any - charge.backgroundClaim);
      }
    }
    firstSetBytes_ += best;
    for (std::size_t segment = 0; segment < charges_.size(); ++segment) {
      const PenNeed& need = cells_.needs()[cells_.segments()[segment].need];
      if (!need.blank && need.pen.foreground == foreground)
        charges_[segment].foregroundClaim = best;
    }
  }
}

std::size_t SegmentCharges::chainedBytes() const {
  std::vector<std::size_t> entries;
  for (const EntryCharge& charge : charges_) entries.push_back(charge.any);
  return chainedSegmentBytes(cells_, entries);
}
