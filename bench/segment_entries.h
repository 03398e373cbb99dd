#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "update_cells.h"

inline constexpr std::size_t kNoWay = std::numeric_limits<std::size_t>::max() / 4;

// The cheapest moves into each segment from the places a write of a changed cell leaves the
// cursor (and from the start), kept per need of the cell written: into the segment's first
// cell, and into one of its later cells, which leaves the cells before them for later.
class EntryMoves {
 public:
  explicit EntryMoves(const UpdateCells& cells);

  std::size_t intoFirst(std::size_t segment, std::size_t need) const {
    return intoFirst_[segment * needs_ + need];
  }
  std::size_t intoLater(std::size_t segment, std::size_t need) const {
    return intoLater_[segment * needs_ + need];
  }
  // To where the cursor is shown at the end.
  std::size_t toCursor(std::size_t need) const { return toCursor_[need]; }
  // The most the segment's entry can be counted under any choice of erasable backgrounds:
  // from writes of cells that are no blanks, or the start.
  std::size_t ceiling(std::size_t segment) const;

 private:
  struct Origin {
    CursorPlace place;
    std::size_t need;
    int segment;  // -1 for the start
  };

  void measure(std::size_t segment);

  const UpdateCells& cells_;
  std::vector<Origin> origins_;
  std::size_t needs_;
  std::vector<std::size_t> intoFirst_;
  std::vector<std::size_t> intoLater_;
  std::vector<std::size_t> toCursor_;
};

// From each cell whose write is no segment's (a cell that does not change, or a changed blank
// that might be erased instead), the cheapest move into each segment, where it may be less
// than the segment's entry is counted, and to the cursor.
class CandidateVias {
 public:
  CandidateVias(const UpdateCells& cells, const EntryMoves& moves);

  std::size_t intoFirst(int cell, std::size_t segment) const { return at(first_, cell, segment); }
  std::size_t intoLater(int cell, std::size_t segment) const { return at(later_, cell, segment); }
  std::size_t toCursor(int cell) const { return toCursor_[static_cast<std::size_t>(cell)]; }

 private:
  std::size_t at(const std::vector<std::uint8_t>& table, int cell, std::size_t segment) const;

  std::size_t segments_;
  std::vector<std::uint8_t> first_;
  std::vector<std::uint8_t> later_;
  std::vector<std::size_t> toCursor_;
};
