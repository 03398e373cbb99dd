#include "platform/posix_file_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>

namespace {

// Fills `bytes` until they hold `limit` bytes or the file ends: a named file from offset 0,
// standard input from where it stands, which a pipe can be read from too.
int readUpTo(int descriptor, bool atOffsets, std::vector<std::uint8_t>& bytes, std::size_t limit) {
  bytes.resize(limit);
  std::size_t filled = 0;
  while (filled < limit) {
    ssize_t count = atOffsets ? pread(descriptor, bytes.data() + filled, limit - filled,
                                      static_cast<off_t>(filled))
                              : read(descriptor, bytes.data() + filled, limit - filled);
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
  const bool standardInput = std::string_view(name) == "-";
  if (standardInput) name = "standard input";
  // Without blocking, so that a pipe given as the file fails instead of waiting for a writer.
  int descriptor =
      standardInput ? STDIN_FILENO : open(name, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (descriptor < 0) {
    head.failure = {"open", name, -1, errno};
    return head;
  }
  if (int error = readUpTo(descriptor, !standardInput, head.bytes, limit); error != 0) {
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
  if (!standardInput) close(descriptor);
  return head;
}
