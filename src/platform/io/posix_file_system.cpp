#include "platform/io/posix_file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/io/uninterrupted_call.h"

namespace {

int openFlags(AccessLevel access) {
  switch (access) {
    case AccessLevel::ReadWrite:
      return O_RDWR;
    case AccessLevel::WriteOnly:
      return O_WRONLY;
    case AccessLevel::ReadOnly:
      return O_RDONLY;
  }
  return O_RDONLY;
}

// Only the type and the inode are asked for (the device always comes): a look that asks for
// the times makes the file system keep them finer, and every later write of a byte then
// stamps and journals the inode anew.
constexpr unsigned kIdentityFields = STATX_TYPE | STATX_INO;

SystemResult lookUp(int directory, const char* name, int flags, FileIdentity& identity) {
  struct statx status {};
  SystemResult result = withoutInterruption(
      [&] { return ::statx(directory, name, flags, kIdentityFields, &status); });
  if (result.error != 0) return result;
  identity = {(std::uint64_t{status.stx_dev_major} << 32) | status.stx_dev_minor, status.stx_ino,
              S_ISREG(status.stx_mode)};
  return result;
}

// Tells which file the handle is, and makes its reads and writes wait again as a file's do.
SystemResult settle(int handle, FileIdentity& opened) {
  SystemResult result = lookUp(handle, "", AT_EMPTY_PATH, opened);
  if (result.error != 0) return result;
  result = withoutInterruption([&] { return ::fcntl(handle, F_GETFL); });
  if (result.error != 0) return result;
  const int flags = result.value & ~O_NONBLOCK;
  return withoutInterruption([&] { return ::fcntl(handle, F_SETFL, flags); });
}

}  // namespace

// Opened without waiting: a FIFO with no partner, or a device, would otherwise hold the
// program in the open, out of reach of its signals.
SystemResult PosixFileSystem::open(const char* name, AccessLevel access, FileIdentity& opened) {
  SystemResult result =
      withoutInterruption([&] { return ::open(name, openFlags(access) | O_NONBLOCK | O_CLOEXEC); });
  if (result.error != 0) return result;
  SystemResult settled = settle(result.value, opened);
  if (settled.error == 0) return result;
  ::close(result.value);
  return {-1, settled.error};
}

SystemResult PosixFileSystem::identify(const char* name, FileIdentity& named) {
  return lookUp(AT_FDCWD, name, 0, named);
}

SystemResult PosixFileSystem::create(const char* name) {
  constexpr mode_t kOrdinaryFile = 0666;  // narrowed by the user's umask
  return withoutInterruption(
      [&] { return ::open(name, O_WRONLY | O_CREAT | O_CLOEXEC, kOrdinaryFile); });
}

SystemResult PosixFileSystem::readAt(int handle, std::int64_t offset, std::uint8_t& byte) {
  return withoutInterruption([&] { return ::pread(handle, &byte, 1, offset); });
}

SystemResult PosixFileSystem::writeAt(int handle, std::int64_t offset, std::uint8_t byte) {
  return withoutInterruption([&] { return ::pwrite(handle, &byte, 1, offset); });
}

SystemResult PosixFileSystem::close(int handle) {
  // On Linux the descriptor is released even when close is interrupted, so EINTR is no
  // failure and the call must not be repeated.
  if (::close(handle) == 0 || errno == EINTR) return {};
  return {-1, errno};
}
