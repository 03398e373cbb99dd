#include "update_measurement.h"

#include "least_bytes.h"
#include "process_probe.h"

namespace {

double secondsBetween(BenchClock::time_point from, BenchClock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

}  // namespace

UpdateSample measureKey(TimedTerminal& terminal, std::string_view key,
                        const std::function<bool()>& shown) {
  const ScreenFrame before = terminal.frame();
  const std::size_t mark = terminal.bytesReceived();
  const auto sentAt = terminal.send(key);
  const auto lastByteAt = terminal.waitForUpdate(shown, kUpdateQuiet, kUpdateTimeout);
  return {secondsBetween(sentAt, lastByteAt),
          static_cast<double>(terminal.bytesReceived() - mark),
          static_cast<double>(leastUpdateBytes(before, terminal.frame()))};
}

UpdateSample measureStartUp(const SessionOptions& options,
                            const std::function<bool(const TimedTerminal&)>& shown,
                            MemoryFigure* memory) {
  TimedTerminal terminal(options);
  const ScreenFrame before = terminal.frame();
  const auto lastByteAt = terminal.waitForUpdate([&] { return shown(terminal); }, kUpdateQuiet,
                                                 kUpdateTimeout);
  if (memory != nullptr) {
    const MemoryUse use = memoryUse(terminal.pid());
    memory->residentKiB.push_back(static_cast<double>(use.residentKiB));
    memory->privateDirtyKiB.push_back(static_cast<double>(use.privateDirtyKiB));
    memory->anonymousKiB.push_back(static_cast<double>(use.anonymousKiB));
  }
  return {secondsBetween(terminal.launchedAt(), lastByteAt),
          static_cast<double>(terminal.bytesReceived()),
          static_cast<double>(leastUpdateBytes(before, terminal.frame()))};
}
