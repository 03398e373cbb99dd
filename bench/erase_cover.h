#pragma once

#include <cstddef>
#include <vector>

// One cell as the erasing of an update sees it.
struct CoverCell {
  bool segment = false;        // a segment writes it last, whatever else happens to it
  bool changed = false;        // a changed blank no segment writes: erased, or written on its own
  int blank = -1;              // its background, when it ends up a blank, else -1
  std::size_t writeBytes = 0;  // its characters' bytes, when its write may be counted
  std::size_t shortfall = 0;   // what a write ending on it is counted less (write_claims.h)
  // A byte, unless the start leaves the cursor there: a write there that does not follow one
  // of the cell before follows one elsewhere, or a move.
  std::size_t entryClaim = 0;
  int run = -1;  // the stretch of alike cells one repeat could write over it, or -1
};

// The fewest half bytes the erasing of an update takes, together with the writes that cells
// erased in another background, and changed blanks that are not erased, need afterwards.
// `backgrounds` counts the backgrounds the cells' `blank` refers to.
std::size_t leastCoverHalfBytes(const std::vector<CoverCell>& cells, int columns, int backgrounds);
