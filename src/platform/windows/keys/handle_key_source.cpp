#include "platform/windows/keys/handle_key_source.h"

#include "platform/windows/io/console_wait.h"
#include "platform/windows/io/windows_input_file.h"
#include "runtime/run_error.h"

void HandleKeySource::pause(std::chrono::milliseconds duration) {
  console_wait::sleepFor(duration);
}

void HandleKeySource::endOnWaitingEnding() { console_wait::endOnConsoleEnding(); }

// A pipe's writer gone is the end of the input. An ending while the read waits cancels it and
// ends the program. An input that cannot be read is a failure, not its end, so that no key
// still to come is silently lost.
std::size_t HandleKeySource::readBlock(std::span<char> block) {
  SystemResult read = readHandle(input_, block.data(), block.size());
  if (read.error != 0) {
    throw RunError(ErrorCode::DeviceIoError, {"read", "standard input", -1, read.error});
  }
  return static_cast<std::size_t>(read.value);
}
