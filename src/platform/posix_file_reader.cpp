#include "platform/posix_file_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {

// Fills `bytes` from offset 0 until it holds `limit` bytes or the file ends.
int readUpTo(int descriptor, std::vector<std::uint8_t>& bytes, std::size_t limit) {
  bytes.resize(limit);
  std::size_t filled = 0;
  while (filled < limit) {
    ssize_t count = pread(descriptor, bytes.data() + filled, limit - filled,
                          static_cast<off_t>(filled));
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return errno;
    if (count == 0) break;
    filled += static_cast<std::size_t>(count);
  }
  bytes.resize(filled);
  return 0;
}

}  // namespace

FileHead PosixFileReader::readHead(const char* name, std::size_t limit) {
  FileHead head;
  // Without blocking, so that a pipe given as the file fails instead of waiting for a writer.
  int descriptor = open(name, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (descriptor < 0) {
    head.failure = {"open", name, -1, errno};
    return head;
  }
  if (int error = readUpTo(descriptor, head.bytes, limit); error != 0) {
    head.failure = {"read", name, -1, error};
  }
  // The length is what the read found, so that a file growing meanwhile is listed as read. Only
  // a read that reached the limit asks the file how much more it holds; a device or a pipe has
  // no length of its own.
  const auto read = static_cast<std::int64_t>(head.bytes.size());
  head.length = read;
  struct stat status {};
  if (head.bytes.size() == limit && fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode)) {
    head.length = std::max<std::int64_t>(read, status.st_size);
  }
  close(descriptor);
  return head;
}
