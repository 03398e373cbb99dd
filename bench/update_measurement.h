#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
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
// number so that the references draw them once all timing is done.
struct UpdateSample {
  double seconds = 0;
  double bytes = 0;
  std::size_t screens = 0;
};

// What references make of a figure's updates, sample by sample: ncurses drawing the
// very frames in a pseudo-terminal, a naive full redraw, and the editor's own renderer timed
// on them in this process. Each reference's screen is checked against the editor's.
struct ReferenceFigure {
  std::vector<double> editorRenderSeconds;  // the renderer and its write to a pseudo-terminal
  std::vector<double> ncursesBytes;
  std::vector<double> ncursesSeconds;  // its cells given, refresh and its write
  std::vector<double> naiveBytes;
  std::vector<double> naiveSeconds;
  int samplesOverNcurses = 0;            // editor updates of more bytes than ncurses' of the same
  std::vector<std::string> differences;  // screens a reference left other than the editor
};

struct UpdateFigure {
  std::vector<double> seconds;
  std::vector<double> bytes;
  std::vector<std::size_t> screens;
  ReferenceFigure references;  // once all timing is done

  void add(const UpdateSample& sample) {
    seconds.push_back(sample.seconds);
    bytes.push_back(sample.bytes);
    screens.push_back(sample.screens);
  }
};

// The screens before and after an update, by the number its sample has.
struct ScreenPair {
  TerminalScreen before;
  TerminalScreen after;
};
const ScreenPair& screenPair(std::size_t number);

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
