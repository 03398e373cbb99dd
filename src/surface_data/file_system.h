#pragma once

#include <cstdint>

#include "surface_data/surface_table.h"

// What one system call gave back: its result, or the system's error number when it failed.
struct SystemResult {
  int value = 0;  // the handle from an open or a create, the bytes moved by a read or a write
  int error = 0;  // the errno value of a failed call, else 0
};

// The few system calls the surface table makes, behind a seam so that any of them can be made
// to fail. Files are opened without locks or sharing restrictions and never truncated.
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Opens an existing file with the access asked for.
  virtual SystemResult open(const char* name, AccessLevel access) = 0;
  // Creates the file empty when absent (an existing one is opened as it is) for writing.
  virtual SystemResult create(const char* name) = 0;
  // One byte at `offset`; a value of 0 means the offset is at or past the end of the file.
  virtual SystemResult readAt(int handle, std::int64_t offset, std::uint8_t& byte) = 0;
  virtual SystemResult writeAt(int handle, std::int64_t offset, std::uint8_t byte) = 0;
  // The handle is given back even when the close reports an error.
  virtual SystemResult close(int handle) = 0;
};
