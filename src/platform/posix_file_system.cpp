#include "platform/posix_file_system.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/terminal_session.h"

namespace {

// Runs a call again when a signal interrupted it, unless the signal ends the program: the
// program's signal handlers do not ask for restarted calls.
template <typename Call>
SystemResult withoutInterruption(Call call) {
  for (;;) {
    auto result = call();
    if (result >= 0) return {static_cast<int>(result), 0};
    if (errno != EINTR) return {-1, errno};
    TerminalSession::endOnTerminateSignal();
  }
}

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

}  // namespace

SystemResult PosixFileSystem::open(const char* name, AccessLevel access) {
  return withoutInterruption([&] { return ::open(name, openFlags(access) | O_CLOEXEC); });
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
