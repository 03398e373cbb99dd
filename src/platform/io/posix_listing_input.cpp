#include "platform/io/posix_listing_input.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

PosixListingInput::~PosixListingInput() {
  if (ownsDescriptor_) ::close(descriptor_);
}

SystemResult PosixListingInput::open(const char* path) {
  if (path == nullptr) {
    descriptor_ = STDIN_FILENO;
    return {};
  }
  int opened = -1;
  do {
    opened = ::open(path, O_RDONLY | O_CLOEXEC);
  } while (opened < 0 && errno == EINTR);
  if (opened < 0) return {-1, errno};
  descriptor_ = opened;
  ownsDescriptor_ = true;
  return {opened, 0};
}

SystemResult PosixListingInput::read(char* buffer, std::size_t size) {
  for (;;) {
    ssize_t count = ::read(descriptor_, buffer, size);
    if (count >= 0) return {static_cast<int>(count), 0};
    if (errno != EINTR) return {-1, errno};
  }
}
