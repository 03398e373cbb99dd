#pragma once

#include <cstddef>
#include <vector>

#include "erase_choice.h"
#include "segment_entries.h"
#include "update_cells.h"

// What each segment's entry is counted under one choice of erasable backgrounds.
struct EntryCharge {
  std::size_t any = kNoWay;
  // From the write of a cell of another background, or with another foreground, or both.
  std::size_t fromOtherBackground = kNoWay;
  std::size_t fromOtherForeground = kNoWay;
  std::size_t fromOtherBoth = kNoWay;
  std::size_t leftPart = 1;  // entering at a later cell: the cells before it come later
  // The claims for first setting the segment's background and foreground, which its entry
  // may carry.
  std::size_t backgroundClaim = 0;
  std::size_t foregroundClaim = 0;
};

class SegmentCharges {
 public:
  SegmentCharges(const UpdateCells& cells, const EntryMoves& moves, const EraseChoice& choice);

  const EntryCharge& of(std::size_t segment) const { return charges_[segment]; }
  // Each pen part the terminal has not yet: set first in some segment's entry, or in an SGR of
  // its own (or added to another's) somewhere.
  std::size_t firstSetBytes() const { return firstSetBytes_; }
  // The characters and entries of the counted segments, a repeat written across unchanged
  // cells between two of them that look alike counted as one.
  std::size_t segmentBytes() const { return segmentBytes_; }
  // To where the cursor is shown, from a segment's write or the start.
  std::size_t cursorMove() const { return cursorMove_; }

 private:
  void measure(std::size_t segment);
  std::size_t leftPartEntry(const Segment& segment) const;
  void claimFirstBackgrounds();
  void claimFirstForegrounds();
  std::size_t chainedBytes() const;

  const UpdateCells& cells_;
  const EntryMoves& moves_;
  const EraseChoice& choice_;
  std::vector<EntryCharge> charges_;
  std::size_t firstSetBytes_ = 0;
  std::size_t segmentBytes_ = 0;
  std::size_t cursorMove_ = kNoWay;
};
