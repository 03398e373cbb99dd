#pragma once

#include <cerrno>

#include "platform/io/signal_wait.h"
#include "surface_data/file_system.h"

// Runs a call again when a signal interrupted it, unless the signal ends the program: the
// program's signal handlers do not ask for restarted calls. The one policy of the file calls.
template <typename Call>
SystemResult withoutInterruption(Call call) {
  for (;;) {
    auto result = call();
    if (result >= 0) return {static_cast<int>(result), 0};
    if (errno != EINTR) return {-1, errno};
    signal_wait::endOnTerminateSignal();
  }
}
