#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "runtime/run_error.h"

// The start of a file as a listing reads it.
struct FileHead {
  std::vector<std::uint8_t> bytes;  // at most the limit asked for
  std::int64_t length = 0;          // of the whole file
  SystemCause failure;              // the call that failed, if one did (operation not null)
};

// Reads files without changing or creating them.
class FileReader {
 public:
  virtual ~FileReader() = default;
  virtual FileHead readHead(const char* name, std::size_t limit) = 0;
};
