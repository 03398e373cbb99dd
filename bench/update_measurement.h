#pragma once

#include <chrono>
#include <cstddef>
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
// of it, the bytes the terminal received, and the screens before and after it, kept aside by
// number so that the fewest bytes that could have carried it are counted once all timing is
// done: counting them takes far longer than an update, and in between presses would leave the
// bench itself slower at reading the next one.
struct UpdateSample {
  double seconds = 0;
  double bytes = 0;
  std::size_t screens = 0;
};

struct UpdateFigure {
  std::vector<double> seconds;
  std::vector<double> bytes;
  std::vector<std::size_t> screens;

  void add(const UpdateSample& sample) {
    seconds.push_back(sample.seconds);
    bytes.push_back(sample.bytes);
    screens.push_back(sample.screens);
  }
  // The least bytes of each update, counted now for the screens not counted yet.
  std::vector<double> leastBytes() const;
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
