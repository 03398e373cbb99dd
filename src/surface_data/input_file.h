#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "surface_data/file_system.h"

// A file read once from its start to its end, never changed or created: a named file, or
// standard input. What --dump lists and what --load applies are read through it. Behind a seam
// so that a file's bytes, its blocks and its failures can be made up.
class InputFile {
 public:
  virtual ~InputFile() = default;

  // Opens the file at `path` read-only, without waiting for a FIFO's partner or a device, and
  // tells which file was opened; nullptr means standard input, open already, of which nothing
  // is told.
  virtual SystemResult open(const char* path, FileIdentity& opened) = 0;
  // Up to `size` bytes of what was opened; a value of 0 means the end.
  virtual SystemResult read(char* buffer, std::size_t size) = 0;
  // For a regular file, the bytes between where the reads have come to and the end its size
  // tells now (0 when it has shrunk below that point): so that its length is known without
  // reading it, sparse or not. Nothing for a pipe, a terminal or a device, which are read to
  // their end.
  virtual std::optional<std::int64_t> bytesLeft() = 0;
};
