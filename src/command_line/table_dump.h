#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/run_error.h"
#include "surface_data/input_file.h"

// The start of a file as a listing reads it.
struct FileHead {
  std::vector<std::uint8_t> bytes;  // at most the limit asked for
  std::int64_t length = 0;          // of the whole file: its size, or the bytes read if more
  SystemCause failure;              // the call that failed, if one did (operation not null)
  const char* name = nullptr;       // as messages name the file: "standard input" for "-"
};

// Reads the first `limit` bytes of the file `name`, then takes the length of the rest from its
// size after that read (so that a sparse file of any length is told in constant time), or
// counts the rest by reading on where there is no size to tell. Only a regular file is
// read, or standard input for "-": a FIFO or a device has no length of its own, and might never
// end; standard input is asked for explicitly, and ends when its writer does.
FileHead readHead(InputFile& input, const char* name, std::size_t limit);

// What the file held, as the listing's first comment says it: "7000 bytes: tiles 0-6143; 856
// bytes past tile 6143 left out".
std::string lengthSummary(const FileHead& head);

// The text form of a surface table: comment lines starting with '#' (the file's length, what
// was left out, where each page starts), then one line per tile the file holds, at most the
// table's tiles. Deterministic for the same bytes, so that it can serve as a diff driver.
std::string tableListing(const FileHead& head);
