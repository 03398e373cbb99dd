#include "update_measurement.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "process_probe.h"

namespace {

// Two unrelated 64-bit hashes of the two screens, as one key.
class ScreenHash {
 public:
  void add(std::uint64_t value) {
    first_ = (first_ ^ value) * 0x100000001B3u;
    second_ = (second_ + value + 0x9E3779B97F4A7C15u) * 0xBF58476D1CE4E5B9u;
    second_ ^= second_ >> 31;
  }
  void add(Rgb colour) {
    add(static_cast<std::uint64_t>(colour.red) << 16 | colour.green << 8 | colour.blue);
  }
  void add(const TerminalScreen& frame) {
    add(static_cast<std::uint64_t>(frame.rows) << 32 | static_cast<std::uint64_t>(frame.columns));
    for (const CellLook& cell : frame.cells) {
      for (const char32_t c : cell.characters) add(c);
      add(static_cast<std::uint64_t>(cell.width));
      add(cell.foreground);
      add(cell.background);
      add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(cell.foregroundEntry)) << 32 |
          static_cast<std::uint32_t>(cell.backgroundEntry));
      add(static_cast<std::uint64_t>(cell.bold) << 1 | static_cast<std::uint64_t>(cell.blink));
    }
    add(static_cast<std::uint64_t>(frame.cursorRow) << 32 |
        static_cast<std::uint64_t>(frame.cursorColumn));
    add(static_cast<std::uint64_t>(frame.cursorVisible) << 16 |
        static_cast<std::uint64_t>(frame.cursorShape) << 1 |
        static_cast<std::uint64_t>(frame.cursorBlinking));
  }
  std::pair<std::uint64_t, std::uint64_t> key() const { return {first_, second_}; }

 private:
  std::uint64_t first_ = 0xCBF29CE484222325u;
  std::uint64_t second_ = 0;
};

// The same updates come again and again; each pair of screens is kept and counted once.
class ScreenPairs {
 public:
  std::size_t note(const TerminalScreen& before, const TerminalScreen& after) {
    ScreenHash hash;
    hash.add(before);
    hash.add(after);
    const auto [found, added] = numbers_.try_emplace(hash.key(), pairs_.size());
    if (added) pairs_.push_back({before, after});
    return found->second;
  }

  const ScreenPair& pair(std::size_t number) const { return pairs_[number]; }

 private:
  std::map<std::pair<std::uint64_t, std::uint64_t>, std::size_t> numbers_;
  std::vector<ScreenPair> pairs_;
};

// Made at first use and kept until the process ends, so the numbers in samples stay valid from one
// measurement to the next.
ScreenPairs& screenPairs() {
  static ScreenPairs pairs;
  return pairs;
}

double secondsBetween(BenchClock::time_point from, BenchClock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

}  // namespace

const ScreenPair& screenPair(std::size_t number) { return screenPairs().pair(number); }

UpdateSample measureKey(TimedTerminal& terminal, std::string_view key,
                        const std::function<bool()>& shown) {
  const TerminalScreen before = terminal.frame();
  const std::size_t mark = terminal.bytesReceived();
  const auto sentAt = terminal.send(key);
  const auto lastByteAt = terminal.waitForUpdate(shown, kUpdateQuiet, kUpdateTimeout);
  return {secondsBetween(sentAt, lastByteAt), static_cast<double>(terminal.bytesReceived() - mark),
          screenPairs().note(before, terminal.frame())};
}

UpdateSample measureStartUp(const SessionOptions& options,
                            const std::function<bool(const TimedTerminal&)>& shown,
                            MemoryFigure* memory) {
  TimedTerminal terminal(options);
  const TerminalScreen before = terminal.frame();
  const auto lastByteAt =
      terminal.waitForUpdate([&] { return shown(terminal); }, kUpdateQuiet, kUpdateTimeout);
  if (memory != nullptr) {
    const MemoryUse use = memoryUse(terminal.pid());
    memory->residentKiB.push_back(static_cast<double>(use.residentKiB));
    memory->privateDirtyKiB.push_back(static_cast<double>(use.privateDirtyKiB));
    memory->anonymousKiB.push_back(static_cast<double>(use.anonymousKiB));
  }
  return {secondsBetween(terminal.launchedAt(), lastByteAt),
          static_cast<double>(terminal.bytesReceived()),
          screenPairs().note(before, terminal.frame())};
}
