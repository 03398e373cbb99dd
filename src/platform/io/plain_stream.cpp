#include "platform/io/plain_stream.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>

#include "platform/io/signal_wait.h"

// A closed descriptor counts as writable: its write fails at once.
PlainStream::PlainStream(int descriptor)
    : descriptor_(descriptor), writable_((fcntl(descriptor, F_GETFL) & O_ACCMODE) != O_RDONLY) {}

void PlainStream::write(std::string_view text) {
  if (!writable_) {
    failure_ = EBADF;
    return;
  }
  while (!text.empty() && signal_wait::await(descriptor_, POLLOUT, -1)) {
    ssize_t written =
        ::write(descriptor_, text.data(), std::min(text.size(), signal_wait::kWritablePiece));
    if (written > 0) {
      text.remove_prefix(static_cast<std::size_t>(written));
    } else if (written == 0 || errno != EINTR) {
      if (failure_ == 0) failure_ = written == 0 ? EIO : errno;
      return;
    }
  }
}

void PlainStream::writeWhileEnding(std::string_view text) {
  signal_wait::writeWithoutHanging(descriptor_, text.data(), text.size());
}
