#include "platform/io/standard_descriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>

GuardedDescriptors guardStandardDescriptors() {
  GuardedDescriptors guarded;
  for (int descriptor : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (fcntl(descriptor, F_GETFD) >= 0 || errno != EBADF) continue;
    // The lower ones are open by now, so the open takes this number.
    if (open("/dev/null", descriptor == STDIN_FILENO ? O_WRONLY : O_RDONLY) < 0) {
      guarded.error = errno;
      return guarded;
    }
    if (descriptor == STDOUT_FILENO) guarded.outputWasClosed = true;
  }
  return guarded;
}
