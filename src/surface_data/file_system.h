#pragma once

#include <cstdint>


enum class AccessLevel { ReadWrite, WriteOnly, ReadOnly };

// What one system call gave back: its result, or the system's error number when it failed.
struct SystemResult {
  int value = 0;  // the handle from an open or a create, the bytes moved by a read or a write
  int error = 0;  // the errno value of a failed call, else 0
};

// Which file a name or an open handle stands for. Two with the same device and inode are one
// file; a name given to another file, or a file given another name, tells them apart.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  bool regular = false;  // an ordinary file, not a FIFO, a device, a socket or a directory
  bool operator==(const FileIdentity&) const = default;
};

// The few system calls the surface table makes, behind a seam so that any of them can be made
// to fail. Files are opened without locks or sharing restrictions and never truncated.
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Opens an existing file with the access asked for, without waiting for a FIFO's partner or
  // a device, and tells which file was opened.
  virtual SystemResult open(const char* name, AccessLevel access, FileIdentity& opened) = 0;
  // Which file `name` stands for now, following links; ENOENT when it names none.
  virtual SystemResult identify(const char* name, FileIdentity& named) = 0;
  // Creates the file empty when absent (an existing one is opened as it is) for writing.
  virtual SystemResult create(const char* name) = 0;
  // One byte at `offset`; a value of 0 means the offset is at or past the end of the file.
  virtual SystemResult readAt(int handle, std::int64_t offset, std::uint8_t& byte) = 0;
  virtual SystemResult writeAt(int handle, std::int64_t offset, std::uint8_t byte) = 0;
  // The handle is given back even when the close reports an error.
  virtual SystemResult close(int handle) = 0;
};
