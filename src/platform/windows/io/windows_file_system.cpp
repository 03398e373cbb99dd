#include "platform/windows/io/windows_file_system.h"

#include <cstdint>

#include "platform/windows/io/windows_errors.h"

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

DWORD accessRights(AccessLevel access) {
  switch (access) {
    case AccessLevel::ReadWrite:
      return GENERIC_READ | GENERIC_WRITE;
    case AccessLevel::WriteOnly:
      return GENERIC_WRITE;
    case AccessLevel::ReadOnly:
      return GENERIC_READ;
  }
  return GENERIC_READ;
}

SystemResult openFailure() { return {-1, errorNumberOfOpen(GetLastError())}; }
SystemResult transferFailure() { return {-1, errorNumberOfTransfer(GetLastError())}; }

// A character device (NUL, CON) has no file information to tell: it is no regular file, and
// is read as a device is on other systems (NUL as an empty file).
SystemResult identityOf(HANDLE handle, FileIdentity& identity) {
  if (GetFileType(handle) == FILE_TYPE_CHAR) {
    identity = {};
    return {};
  }
  BY_HANDLE_FILE_INFORMATION information{};
  if (!GetFileInformationByHandle(handle, &information)) return transferFailure();
  const bool directory = (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  identity = {information.dwVolumeSerialNumber,
              (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow,
              GetFileType(handle) == FILE_TYPE_DISK && !directory};
  return {};
}

OVERLAPPED at(std::int64_t offset) {
  OVERLAPPED position{};
  position.Offset = static_cast<DWORD>(offset & 0xFFFFFFFF);
  position.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return position;
}

}  // namespace

int handleNumber(HANDLE handle) {
  return static_cast<int>(reinterpret_cast<std::intptr_t>(handle));
}

HANDLE handleOf(int number) { return reinterpret_cast<HANDLE>(std::intptr_t{number}); }

SystemResult WindowsFileSystem::open(const char* name, AccessLevel access, FileIdentity& opened) {
  HANDLE handle = CreateFileA(name, accessRights(access), kShareAll, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return openFailure();
  if (SystemResult looked = identityOf(handle, opened); looked.error != 0) {
    CloseHandle(handle);
    return looked;
  }
  return {handleNumber(handle), 0};
}

// Opened for no access at all, which reaches directories too, only to be looked at.
SystemResult WindowsFileSystem::identify(const char* name, FileIdentity& named) {
  HANDLE handle =
      CreateFileA(name, 0, kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return openFailure();
  SystemResult looked = identityOf(handle, named);
  CloseHandle(handle);
  return looked;
}

SystemResult WindowsFileSystem::create(const char* name) {
  HANDLE handle = CreateFileA(name, GENERIC_WRITE, kShareAll, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return openFailure();
  return {handleNumber(handle), 0};
}

// A synchronous handle reads at the offset given with the call, whatever its file pointer.
SystemResult WindowsFileSystem::readAt(int handle, std::int64_t offset, std::uint8_t& byte) {
  OVERLAPPED position = at(offset);
  DWORD count = 0;
  if (ReadFile(handleOf(handle), &byte, 1, &count, &position)) {
    return {static_cast<int>(count), 0};
  }
  if (GetLastError() == ERROR_HANDLE_EOF) return {0, 0};
  return transferFailure();
}

SystemResult WindowsFileSystem::writeAt(int handle, std::int64_t offset, std::uint8_t byte) {
  OVERLAPPED position = at(offset);
  DWORD count = 0;
  if (!WriteFile(handleOf(handle), &byte, 1, &count, &position)) return transferFailure();
  return {static_cast<int>(count), 0};
}

SystemResult WindowsFileSystem::close(int handle) {
  if (!CloseHandle(handleOf(handle))) return transferFailure();
  return {};
}
