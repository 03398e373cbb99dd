#pragma once

#include "surface_data/file_system.h"

// The file system of the host, through open, statx, pread, pwrite and close.
class PosixFileSystem final : public FileSystem {
 public:
  SystemResult open(const char* name, AccessLevel access, FileIdentity& opened) override;
  SystemResult identify(const char* name, FileIdentity& named) override;
  SystemResult create(const char* name) override;
  SystemResult readAt(int handle, std::int64_t offset, std::uint8_t& byte) override;
  SystemResult writeAt(int handle, std::int64_t offset, std::uint8_t byte) override;
  SystemResult close(int handle) override;
};
