#pragma once

#include <cstddef>
#include <vector>

#include "erase_choice.h"
#include "segment_charges.h"
#include "segment_entries.h"
#include "update_cells.h"

// How many bytes the write of a cell that no segment writes can be counted for: the write of
// a changed blank not erased, or of a cell an erase of another background covered. Its bytes
// come between two segment writes, or after the last; they are counted but for what the
// stretch from it to the next could be shorter than what that next is counted (the
// shortfall).
class WriteClaims {
 public:
  WriteClaims(const UpdateCells& cells, const CandidateVias& vias, const EraseChoice& choice,
              const SegmentCharges& charges, std::size_t cursorMove);

  std::size_t shortfall(int cell) const { return shortfalls_[static_cast<std::size_t>(cell)]; }

 private:
  void measureSgrVias();
  std::size_t sgrThrough(std::size_t from, std::size_t via, std::size_t to) const;
  std::size_t sgrVia(std::size_t via, std::size_t segment) const;
  std::size_t via(int cell, std::size_t segment) const;
  std::size_t counted(int cell, std::size_t segment) const;
  std::size_t shortfallInto(int cell, std::size_t segment) const;
  void measure(int cell, std::size_t cursorMove);

  const UpdateCells& cells_;
  const CandidateVias& vias_;
  const EraseChoice& choice_;
  const SegmentCharges& charges_;
  std::vector<std::size_t> origins_;  // segment writes of each need, and the start
  // By the need of the cell written and of the segment: from the writes of other needs, and
  // of the segment's own need too.
  std::vector<std::size_t> sgrVias_;
  std::vector<std::size_t> sameVias_;
  std::vector<bool> sameOutside_;  // by segment: writes of its need outside it
  std::vector<std::size_t> shortfalls_;
};
