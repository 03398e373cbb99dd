#include "bench_runs.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

#include "editor_driver.h"
#include "support/temp_directory.h"
#include "surface_data/table_geometry.h"
#include "process_probe.h"
#include "reference_replay.h"
#include "scripted_edits.h"

namespace {

// A table whose pages all differ, so that every page turn redraws the labels.
std::string surfaceFixture() {
  std::string bytes(kTileCount, '\0');
  for (int tile = 0; tile < kTileCount; ++tile) {
    bytes[static_cast<std::size_t>(tile)] =
        static_cast<char>((tile * 7 + tile / kTilesPerPage) % 15);
  }
  return bytes;
}

// The stream is a temporary, closed at the end of the statement, so the bytes have left its buffer
// before a program is started on the file.
void writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A file that cannot be opened gives an empty string, not an error.
std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

SessionOptions sessionFor(const std::filesystem::path& program,
                          const std::filesystem::path& directory) {
  SessionOptions options;
  options.command = {program.string()};
  options.workingDirectory = directory;
  // 256 colours, which ncurses, the reference, draws in this terminal as well.
  options.environment["COLORTERM"] = std::nullopt;
  return options;
}

void progress(const char* step) { std::cerr << "bench: " << step << "...\n"; }

// Each editor press right after a press in the floor program, so that both meet the same
// conditions of the machine.
class PairedPresses {
 public:
  PairedPresses(EchoFloorDriver& floor, UpdateFigure& floorFigure)
      : floor_(floor), floorFigure_(floorFigure) {}

  // The editor's press runs exactly once a call, because each run moves the driver's tracked
  // position by one key. The floor figure collects a sample from every phase: 200 each for moves,
  // turns and materials, 400 for help and 600 for go-to make 1600.
  void add(UpdateFigure& figure, const std::function<UpdateSample()>& press) {
    floorFigure_.add(floor_.press());
    figure.add(press());
  }

 private:
  EchoFloorDriver& floor_;
  UpdateFigure& floorFigure_;
};

// A peer's first screen: the first line of the dump and the file's name on the bottom line.
bool showsPeerStart(const TimedTerminal& terminal) {
  // Asking for the top and the bottom line together keeps a half-drawn screen from counting. The
  // name may stand anywhere in the bottom line.
  return terminal.text(1, 1, 8) == "00000000" &&
         terminal.text(25, 1, 80).find("surface.dat") != std::string::npos;
}

// Each start-up of the editor and of each peer right after one of the floor program.
void measureStartUps(const SessionOptions& editor, const SessionOptions& floor,
                     const std::vector<SessionOptions>& peers, BenchFigures& figures) {
  progress("start-up");
  // The programs take turns within each run instead of running in blocks, so a slow spell of the
  // machine falls on all of them alike.
  for (int run = 0; run < kStartUpRepetitions; ++run) {
    figures.floorStartUp.add(measureStartUp(floor, showsEchoFloorStart));
    figures.startUp.add(measureStartUp(editor, showsStartUpScreen, &figures.startUpMemory));
    for (std::size_t peer = 0; peer < peers.size(); ++peer) {
      // The peers and their figures are matched by index alone, so both lists must have the same
      // length and order; runBenchmarks fills them in one loop.
      PeerFigures& peerFigures = figures.peers[peer];
      peerFigures.startUp.add(measureStartUp(peers[peer], showsPeerStart, &peerFigures.memory));
    }
  }
}

void measureKeys(EditorDriver& editor, PairedPresses& presses, BenchFigures& figures) {
  progress("cursor moves");
  // From cell 0, 200 moves wrap once past 128 and leave the cursor on cell 72.
  for (int press = 0; press < kKeyRepetitions; ++press) {
    presses.add(figures.cursorMove, [&] { return editor.moveRight(); });
  }
  progress("page turns");
  // From page 0, 200 turns wrap at 48 four times and end on page 8.
  for (int press = 0; press < kKeyRepetitions; ++press) {
    presses.add(figures.pageTurn, [&] { return editor.turnPage(); });
  }
  progress("material keys");
  for (int press = 0; press < kKeyRepetitions; ++press) {
    presses.add(figures.materialKey, [&] { return editor.setMaterial(); });
  }
  progress("help screen");
  // Opening and closing must alternate: the close waits for the page to be back, which is the
  // screen the next opening starts from.
  for (int press = 0; press < kKeyRepetitions; ++press) {
    presses.add(figures.helpOpen, [&] { return editor.openHelp(); });
    presses.add(figures.helpClose, [&] { return editor.closeHelp(); });
  }
  progress("go-to command");
  // The three steps of one command must stay in this order, since finishGoTo() expects the page of
  // the archive typeArchive() chose. Starting from page 8, the rounds go to page 10, then 12, then
  // 10 again.
  for (int press = 0; press < kKeyRepetitions; ++press) {
    presses.add(figures.goToPrompt, [&] { return editor.startGoTo(); });
    presses.add(figures.goToDigit, [&] { return editor.typeArchive(); });
    presses.add(figures.goToPage, [&] { return editor.finishGoTo(); });
  }
}

std::vector<double> measureIdle(pid_t pid) {
  progress("idle processor use");
  const std::chrono::seconds span{kIdleSeconds};
  std::vector<double> percent;
  for (int run = 0; run < kIdleRepetitions; ++run) {
    const auto before = processorTime(pid);
    std::this_thread::sleep_for(span);
    // Processor time used as a share of the time slept: 30 ms within 3 s is 1 percent. No key is
    // sent during the span.
    percent.push_back(100 * (processorTime(pid) - before) / span);
  }
  return percent;
}

// A running program's first screen, taken in before its keys are measured.
void awaitFirstScreen(TimedTerminal& terminal,
                      const std::function<bool(const TimedTerminal&)>& shown) {
  // The wait records nothing; it only keeps the first key from being pressed while the start-up
  // screen is still being drawn.
  terminal.waitForUpdate([&] { return shown(terminal); }, kUpdateQuiet, kUpdateTimeout);
}

void measureSessions(const SessionOptions& editorOptions, const SessionOptions& floorOptions,
                     BenchFigures& figures) {
  // The terminals are declared before the drivers because the drivers keep references to them, and
  // both live until the end of the function, so the editor's pid stays usable for the idle and
  // memory readings.
  TimedTerminal floorTerminal(floorOptions);
  awaitFirstScreen(floorTerminal, showsEchoFloorStart);
  TimedTerminal editorTerminal(editorOptions);
  awaitFirstScreen(editorTerminal, showsStartUpScreen);
  EchoFloorDriver floor(floorTerminal);
  EditorDriver editor(editorTerminal);
  PairedPresses presses(floor, figures.floorKey);
  measureKeys(editor, presses, figures);
  figures.idlePercent = measureIdle(editorTerminal.pid());
  // Read last, so that the peak covers the key presses and the idle spans.
  figures.peakKiB = static_cast<double>(peakResidentKiB(editorTerminal.pid()));
}

std::vector<double> measureScriptedEdits(const std::filesystem::path& editor) {
  progress("scripted edits");
  const TempDirectory directory;
  const std::filesystem::path keys = directory.path() / "keys";
  const std::filesystem::path surface = directory.path() / "surface.dat";
  writeFile(keys, scriptedEditKeys(kScriptedKeys));
  // The outcome is worked out once, apart from the editor, and serves every run because each
  // starts from the same table.
  const std::string expected = surfaceAfterScriptedEdits(surfaceFixture(), kScriptedKeys);
  std::vector<double> seconds;
  for (int run = 0; run < kScriptedRepetitions; ++run) {
    // The runs edit this file, so it is put back before each; otherwise the second run would start
    // from the first one's result.
    writeFile(surface, surfaceFixture());
    seconds.push_back(runScriptedEdits(editor, directory.path(), keys));
    // A time counts only if the edits really arrived. The throw also discards the seconds already
    // collected.
    if (readFile(surface) != expected) {
      throw std::runtime_error("the scripted edits left surface.dat other than expected");
    }
  }
  return seconds;
}

// After all timing, so that the references' work never runs between two presses.
void replayReferences(const std::filesystem::path& ncursesReplay, BenchFigures& figures) {
  progress("ncurses and a naive redraw on the same frames");
  figures.startUp.references = replayReferences(figures.startUp, ncursesReplay, true);
  for (UpdateFigure* figure :
       {&figures.cursorMove, &figures.pageTurn, &figures.materialKey, &figures.helpOpen,
        &figures.helpClose, &figures.goToPrompt, &figures.goToDigit, &figures.goToPage}) {
    figure->references = replayReferences(*figure, ncursesReplay, false);
  }
}

}  // namespace

std::vector<std::pair<std::string, std::filesystem::path>> installedPeers() {
  std::vector<std::pair<std::string, std::filesystem::path>> found;
  const char* path = std::getenv("PATH");
  for (const char* name : {"hexedit", "bvi"}) {
    // An unset PATH is treated as an empty one, and no peer is found.
    std::string_view directories = path == nullptr ? "" : path;
    while (!directories.empty()) {
      const std::size_t colon = directories.find(':');
      const std::filesystem::path candidate =
          std::filesystem::path(directories.substr(0, colon)) / name;
      if (access(candidate.c_str(), X_OK) == 0) {
        found.emplace_back(name, candidate);
        // The first directory holding the name wins, so a peer is listed at most once.
        break;
      }
      // Drops the entry just tried with its colon: "/usr/bin:/bin" loses 9 characters and leaves
      // "/bin". The last entry has no colon, so everything goes and the loop ends.
      directories.remove_prefix(colon == std::string_view::npos ? directories.size() : colon + 1);
    }
  }
  return found;
}

BenchFigures runBenchmarks(
    const BenchPrograms& programs,
    const std::vector<std::pair<std::string, std::filesystem::path>>& peers) {
  BenchFigures figures;
  const TempDirectory floorDirectory;
  const TempDirectory editorDirectory;
  const TempDirectory peerDirectory;
  writeFile(editorDirectory.path() / "surface.dat", surfaceFixture());
  writeFile(peerDirectory.path() / "surface.dat", surfaceFixture());
  const SessionOptions editor = sessionFor(programs.editor, editorDirectory.path());
  const SessionOptions floor = sessionFor(programs.echoFloor, floorDirectory.path());
  std::vector<SessionOptions> peerSessions;
  for (const auto& [name, program] : peers) {
    peerSessions.push_back(sessionFor(program, peerDirectory.path()));
    peerSessions.back().command.push_back("surface.dat");
    figures.peers.push_back({name, {}, {}});
  }
  figures.binaryBytes = loadedBytes(programs.editor);
  measureStartUps(editor, floor, peerSessions, figures);
  measureSessions(editor, floor, figures);
  figures.scriptedSeconds = measureScriptedEdits(programs.editor);
  replayReferences(programs.ncursesReplay, figures);
  return figures;
}
