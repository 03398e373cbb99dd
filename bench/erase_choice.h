#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "update_cells.h"

// Which backgrounds of changed blanks the update may erase: those blanks are then written by
// no segment, and the write of one, if any, ends no stretch between segment writes.
class EraseChoice {
 public:
  // By blank background (UpdateCells::blankBackgrounds).
  EraseChoice(const UpdateCells& cells, std::vector<bool> backgrounds)
      : cells_(cells), backgrounds_(std::move(backgrounds)) {}

  bool erasable(int blankBackground) const {
    return blankBackground >= 0 && backgrounds_[static_cast<std::size_t>(blankBackground)];
  }
  bool none() const;
  // A changed blank that may be erased.
  bool erasableCell(int cell) const {
    return cells_.changedBlank(cell) && erasable(cells_.blankBackgroundOf(cell));
  }
  // A changed cell that a segment writes.
  bool segmentCell(int cell) const { return cells_.changed(cell) && !erasableCell(cell); }
  bool counted(const Segment& segment) const { return segmentCell(segment.first); }
  // The write of a cell of this need may end the stretch before a segment's write.
  bool needCounted(std::size_t need) const;

 private:
  const UpdateCells& cells_;
  std::vector<bool> backgrounds_;
};
