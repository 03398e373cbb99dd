#include "platform/io/posix_input_file.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "platform/io/posix_file_system.h"
#include "platform/io/signal_wait.h"
#include "platform/io/uninterrupted_call.h"

PosixInputFile::~PosixInputFile() {
  if (ownsDescriptor_) ::close(descriptor_);
}

SystemResult PosixInputFile::open(const char* path, FileIdentity& opened) {
  if (path == nullptr) {
    descriptor_ = STDIN_FILENO;
    return {};
  }
  SystemResult result = PosixFileSystem().open(path, AccessLevel::ReadOnly, opened);
  if (result.error != 0) return result;
  descriptor_ = result.value;
  ownsDescriptor_ = true;
  return result;
}

// The wait comes first: a FIFO whose writer has not come yet would read as ended at once.
SystemResult PosixInputFile::read(char* buffer, std::size_t size) {
  signal_wait::await(descriptor_, POLLIN, -1);
  return withoutInterruption([&] { return ::read(descriptor_, buffer, size); });
}

std::optional<std::int64_t> PosixInputFile::bytesLeft() {
  struct stat status {};
  if (::fstat(descriptor_, &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  const off_t position = ::lseek(descriptor_, 0, SEEK_CUR);
  if (position < 0) return std::nullopt;
  return std::max<std::int64_t>(0, status.st_size - position);
}
