#pragma once

#include <cstddef>
#include <vector>

#include "update_cells.h"

// The characters and entries of the segments counted (those with an entry below kNoWay),
// where one repeat may run from the last cells of a segment across cells that do not change
// and look alike into the first cells of the next: then the next is entered within the
// repeat, and the cells written by it are counted as one repeat.
std::size_t chainedSegmentBytes(const UpdateCells& cells, const std::vector<std::size_t>& entries);
