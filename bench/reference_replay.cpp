#include "reference_replay.h"

#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <optional>
#include <stdexcept>
#include <thread>

#include "emulated_screen.h"
#include "harness/emulated_terminal.h"
#include "pc_frames.h"
#include "platform/render/frame_renderer.h"
#include "platform/terminal/terminfo_entry.h"
#include "platform/terminal/terminfo_sequences.h"
#include "replay_frames.h"
#include "samples.h"
#include "support/temp_directory.h"
#include "timed_terminal.h"

// Last: it brings term.h, which defines macros with everyday names.
#include "support/loaded_terminfo.h"

namespace {

constexpr int kTimedRepetitions = 25;

double secondsSince(BenchClock::time_point start) {
  return std::chrono::duration<double>(BenchClock::now() - start).count();
}

// A pseudo-terminal in raw mode whose output nobody shows: what the renderers time includes
// their write to a terminal, as ncurses' does.
class PtySink {
 public:
  PtySink() : pty_(openSizedPty(kScreenRows, kScreenColumns)) {
    termios raw{};
    tcgetattr(pty_.slave, &raw);
    cfmakeraw(&raw);
    tcsetattr(pty_.slave, TCSANOW, &raw);
  }
  ~PtySink() {
    close(pty_.slave);
    close(pty_.master);
  }
  PtySink(const PtySink&) = delete;
  PtySink& operator=(const PtySink&) = delete;

  void write(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t written = ::write(pty_.slave, bytes.data(), bytes.size());
      if (written <= 0) throw std::runtime_error("the timing terminal takes no output");
      bytes.remove_prefix(static_cast<std::size_t>(written));
    }
  }
  void drain() {
    char buffer[65536];
    while (read(pty_.master, buffer, sizeof buffer) > 0) {
    }
  }

 private:
  PtyPair pty_;
};

// The sequences the editor has in the bench's terminal, read as it reads them.
const TerminalSequences& xterm256Sequences() {
  static const TerminalSequences sequences = [] {
    const LoadedTerminfo entry("xterm-256color");
    if (!entry.loaded()) throw std::runtime_error("no terminfo entry for xterm-256color");
    return buildTerminalSequences(terminfoOrXtermCapability);
  }();
  return sequences;
}

// Every cell from the top left with the pen set whole where it changes, then the cursor.
std::string naiveRedraw(const ReplayFrame& frame) {
  std::string out = "\x1b[H\x1b[2J";
  std::optional<std::uint8_t> pen;
  for (int row = 0; row < kScreenRows; ++row) {
    out += "\x1b[" + std::to_string(row + 1) + ";1H";
    for (int column = 0; column < kScreenColumns; ++column) {
      const int offset = (row * kScreenColumns + column) * 2;
      if (pen != frame.cells[offset + 1]) {
        appendAttributeChange(out, std::nullopt, frame.cells[offset + 1], ColourMode::Palette256);
        pen = frame.cells[offset + 1];
      }
      out += cp437Glyph(frame.cells[offset], GlyphMode::Utf8);
    }
  }
  if (!frame.cursorVisible) return out + "\x1b[?25l";
  return out + "\x1b[" + std::to_string(frame.cursorRow) + ";" +
         std::to_string(frame.cursorColumn) + "H\x1b[?25h";
}

// One update as the references are given it.
struct PairFrames {
  std::optional<ReplayFrame> before;  // none for a first frame
  ReplayFrame after;
};

// The median time of the editor's renderer drawing the update, from what the before screen
// left it knowing.
double editorRenderSeconds(const PairFrames& frames, PtySink& sink) {
  const DisplayCapabilities capabilities{ColourMode::Palette256, GlyphMode::Utf8,
                                         xterm256Sequences()};
  FrameRenderer renderer(capabilities);
  std::vector<double> seconds;
  for (int repetition = 0; repetition < kTimedRepetitions; ++repetition) {
    if (frames.before) {
      renderer.render(frames.before->view());
    } else {
      renderer.forgetShown();
    }
    sink.drain();
    const auto start = BenchClock::now();
    sink.write(renderer.render(frames.after.view()));
    seconds.push_back(secondsSince(start));
  }
  sink.drain();
  return median(seconds);
}

struct NaiveResult {
  double bytes;
  double seconds;
  std::string difference;
};

NaiveResult naiveOf(const PairFrames& frames, const TerminalScreen& wanted, PtySink& sink) {
  std::vector<double> seconds;
  std::string bytes;
  for (int repetition = 0; repetition < kTimedRepetitions; ++repetition) {
    sink.drain();
    const auto start = BenchClock::now();
    bytes = naiveRedraw(frames.after);
    sink.write(bytes);
    seconds.push_back(secondsSince(start));
  }
  sink.drain();
  EmulatedScreen screen(kScreenRows, kScreenColumns);
  screen.feed(bytes);
  return {static_cast<double>(bytes.size()), median(seconds),
          screenDifference(screen.frame(), wanted)};
}

// ncurses' drawings of one update, one a round.
struct NcursesDrawings {
  std::vector<double> bytes;
  std::vector<double> seconds;
  std::string difference;  // the first that a round left
};

std::vector<double> readTimes(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::vector<double> seconds;
  for (long long nanoseconds = 0; in >> nanoseconds;) seconds.push_back(nanoseconds * 1e-9);
  return seconds;
}

// One ncurses program drawing the updates in turn, `rounds` times over, each after its before
// screen where the one drawn last is another: the bytes, the time and the screen of each.
void drawWithNcurses(const std::vector<PairFrames>& pairs,
                     const std::vector<const TerminalScreen*>& wanted,
                     const std::filesystem::path& program, int rounds,
                     std::vector<NcursesDrawings>& drawings) {
  const TempDirectory directory;
  std::vector<ReplayFrame> frames;
  std::vector<std::optional<std::size_t>> pairOfFrame;  // none for a before screen
  const ReplayFrame* last = nullptr;
  for (int round = 0; round < rounds; ++round) {
    for (std::size_t pair = 0; pair < pairs.size(); ++pair) {
      const std::optional<ReplayFrame>& before = pairs[pair].before;
      if (before && (last == nullptr || !(*last == *before))) {
        frames.push_back(*before);
        pairOfFrame.emplace_back();
      }
      frames.push_back(pairs[pair].after);
      pairOfFrame.emplace_back(pair);
      last = &pairs[pair].after;
    }
  }
  writeReplayFrames(directory.path() / "frames", frames);
  SessionOptions options;
  options.command = {program.string(), (directory.path() / "frames").string(),
                     (directory.path() / "times").string()};
  options.workingDirectory = directory.path();
  options.environment["COLORTERM"] = std::nullopt;
  TimedTerminal terminal(options);
  // Its first key is read once it has set up the terminal.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  for (std::size_t frame = 0; frame < frames.size(); ++frame) {
    const std::size_t mark = terminal.bytesReceived();
    terminal.send("x");
    terminal.waitForUpdate([&] { return terminal.bytesReceived() > mark; }, kUpdateQuiet,
                           kUpdateTimeout);
    if (!pairOfFrame[frame]) continue;
    NcursesDrawings& drawn = drawings[*pairOfFrame[frame]];
    drawn.bytes.push_back(static_cast<double>(terminal.bytesReceived() - mark));
    if (drawn.difference.empty()) {
      drawn.difference = screenDifference(terminal.frame(), *wanted[*pairOfFrame[frame]]);
    }
  }
  const std::vector<double> seconds = readTimes(directory.path() / "times");
  if (seconds.size() != frames.size()) throw std::runtime_error("ncurses' times are missing");
  for (std::size_t frame = 0; frame < frames.size(); ++frame) {
    if (pairOfFrame[frame]) drawings[*pairOfFrame[frame]].seconds.push_back(seconds[frame]);
  }
}

std::optional<ReplayFrame> pcFrameOrNote(const TerminalScreen& screen,
                                         std::vector<std::string>& differences) {
  std::optional<ReplayFrame> frame = pcFrameOf(screen);
  if (!frame) differences.push_back("the editor showed a screen of no PC cells");
  return frame;
}

}  // namespace

ReferenceFigure replayReferences(const UpdateFigure& figure,
                                 const std::filesystem::path& ncursesReplay, bool firstFrames) {
  ReferenceFigure result;
  // Each distinct update is kept once.
  std::map<std::size_t, std::size_t> placeOfPair;
  std::vector<PairFrames> pairs;
  std::vector<const TerminalScreen*> wanted;
  for (std::size_t number : figure.screens) {
    if (placeOfPair.contains(number)) continue;
    const ScreenPair& screens = screenPair(number);
    std::optional<ReplayFrame> after = pcFrameOrNote(screens.after, result.differences);
    std::optional<ReplayFrame> before;
    if (!firstFrames) before = pcFrameOrNote(screens.before, result.differences);
    if (!after || (!firstFrames && !before)) return result;
    placeOfPair[number] = pairs.size();
    pairs.push_back({before, *after});
    wanted.push_back(&screens.after);
  }
  PtySink sink;
  std::vector<double> renderSeconds;
  std::vector<NaiveResult> naive;
  for (std::size_t pair = 0; pair < pairs.size(); ++pair) {
    renderSeconds.push_back(editorRenderSeconds(pairs[pair], sink));
    naive.push_back(naiveOf(pairs[pair], *wanted[pair], sink));
  }
  // Each update drawn about as often as the renderers' are timed: a first frame each time by a
  // fresh program, the others by one program in rounds.
  std::vector<NcursesDrawings> ncurses(pairs.size());
  const int rounds = std::max(1, kTimedRepetitions / static_cast<int>(pairs.size()));
  if (firstFrames) {
    for (std::size_t pair = 0; pair < pairs.size(); ++pair) {
      std::vector<NcursesDrawings> drawn(1);
      for (int round = 0; round < rounds; ++round) {
        drawWithNcurses({pairs[pair]}, {wanted[pair]}, ncursesReplay, 1, drawn);
      }
      ncurses[pair] = drawn.front();
    }
  } else {
    drawWithNcurses(pairs, wanted, ncursesReplay, rounds, ncurses);
  }
  for (std::size_t pair = 0; pair < pairs.size(); ++pair) {
    if (!ncurses[pair].difference.empty()) {
      result.differences.push_back("ncurses: " + ncurses[pair].difference);
    }
    if (!naive[pair].difference.empty()) {
      result.differences.push_back("naive redraw: " + naive[pair].difference);
    }
  }
  for (std::size_t sample = 0; sample < figure.screens.size(); ++sample) {
    const std::size_t pair = placeOfPair.at(figure.screens[sample]);
    result.editorRenderSeconds.push_back(renderSeconds[pair]);
    result.ncursesBytes.push_back(median(ncurses[pair].bytes));
    result.ncursesSeconds.push_back(median(ncurses[pair].seconds));
    result.naiveBytes.push_back(naive[pair].bytes);
    result.naiveSeconds.push_back(naive[pair].seconds);
    if (figure.bytes[sample] > result.ncursesBytes.back()) ++result.samplesOverNcurses;
  }
  return result;
}
