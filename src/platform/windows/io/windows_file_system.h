#pragma once

#include <windows.h>

#include "surface_data/file_system.h"

// The file system of Windows, through CreateFileA, ReadFile and WriteFile at an offset, and
// CloseHandle. Files are shared for reading, writing and deletion, so that other programs may
// read, write and rename them as on other systems.
class WindowsFileSystem final : public FileSystem {
 public:
  SystemResult open(const char* name, AccessLevel access, FileIdentity& opened) override;
  SystemResult identify(const char* name, FileIdentity& named) override;
  SystemResult create(const char* name) override;
  SystemResult readAt(int handle, std::int64_t offset, std::uint8_t& byte) override;
  SystemResult writeAt(int handle, std::int64_t offset, std::uint8_t byte) override;
  SystemResult close(int handle) override;
};

// A file handle as the int the file system's users keep, and back. Windows keeps the values
// of handles within 32 bits, so that they may be truncated and sign-extended.
int handleNumber(HANDLE handle);
HANDLE handleOf(int number);
