#pragma once

#include <chrono>
#include <functional>
#include <string_view>
#include <vector>

#include "harness/pty_session.h"
#include "timed_terminal.h"

// How long an update waits for more bytes before it counts as finished. Each frame leaves the
// program in one write, so this only has to cover scheduling delays.
inline constexpr std::chrono::milliseconds kUpdateQuiet{15};
inline constexpr std::chrono::milliseconds kUpdateTimeout{5000};

// One screen update: the time from the key written (or the program started) to the last byte
// of it, the bytes the terminal received, and the fewest bytes that could have carried it.
struct UpdateSample {
  double seconds = 0;
  double bytes = 0;
  double leastBytes = 0;
};

struct UpdateFigure {
  std::vector<double> seconds;
  std::vector<double> bytes;
  std::vector<double> leastBytes;

  void add(const UpdateSample& sample) {
    seconds.push_back(sample.seconds);
    bytes.push_back(sample.bytes);
    leastBytes.push_back(sample.leastBytes);
  }
};

// The memory of a program at its first frame, one sample a start-up, in KiB.
struct MemoryFigure {
  std::vector<double> residentKiB;
  std::vector<double> privateDirtyKiB;
  std::vector<double> anonymousKiB;
};

// Types the key and waits until `shown` holds and the output has gone quiet.
UpdateSample measureKey(TimedTerminal& terminal, std::string_view key,
                        const std::function<bool()>& shown);

// Starts the program and waits until `shown` holds on its first screen and the output has gone
// quiet; then notes its memory in `memory`, when given.
UpdateSample measureStartUp(const SessionOptions& options,
                            const std::function<bool(const TimedTerminal&)>& shown,
                            MemoryFigure* memory = nullptr);
