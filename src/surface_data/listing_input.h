#pragma once

#include <cstddef>

#include "surface_data/file_system.h"

// Where a listing of tiles is read from: a named file, or standard input. Behind a seam so that
// a listing's text, its blocks and its failures can be made up.
class ListingInput {
 public:
  virtual ~ListingInput() = default;

  // Opens the file at `path` for reading; nullptr means standard input, open already.
  virtual SystemResult open(const char* path) = 0;
  // Up to `size` bytes of what was opened; a value of 0 means the end.
  virtual SystemResult read(char* buffer, std::size_t size) = 0;
};
