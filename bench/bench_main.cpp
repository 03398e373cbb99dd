// Measures the editor in a pseudo-terminal of 80 x 25 beside a trivial raw-mode program, the
// floor of a terminal round trip, and prints one table of medians.
#include <iostream>
#include <string>
#include <vector>
#include <stdexcept>

#include "bench_runs.h"
#include "machine_info.h"
#include "report_rows.h"

#ifndef SURFACE_BINARY
#error "SURFACE_BINARY must name the editor under measurement"
#endif
#ifndef ECHO_FLOOR_BINARY
#error "ECHO_FLOOR_BINARY must name the floor program"
#endif
#ifndef NCURSES_REPLAY_BINARY
#error "NCURSES_REPLAY_BINARY must name the ncurses reference"
#endif

int main() {
  try {
    const BenchFigures figures =
        runBenchmarks({SURFACE_BINARY, ECHO_FLOOR_BINARY, NCURSES_REPLAY_BINARY}, installedPeers());
    std::cout << "Machine: " << machineDescription() << "\n"
              << "Terminal: 80 x 25 pseudo-terminal read back by libvterm, TERM=xterm-256color "
                 "(256 colours). Medians of "
              << kStartUpRepetitions << " start-ups, " << kKeyRepetitions << " presses a key, "
              << kIdleRepetitions << " idle spans, " << kScriptedRepetitions << " scripted runs.\n"
              << "Latency: from the key written (or the program started) to the last byte of the "
                 "update. Floor: the trivial program,\nmeasured alternately with the editor. "
                 "ncurses, naive: the editor's very frames drawn by ncurses in the same\nterminal "
                 "and by a full redraw, their screens checked against the editor's. Render: the "
                 "time of the editor's renderer\n(in the bench), of ncurses (its cells given, "
                 "refresh) and of the naive redraw, each with its write to a pseudo-terminal.\n"
                 "Peers: installed editors of binary files, started on the same table. Memory: "
                 "/proc/PID/smaps_rollup at the first frame.\n\n";
    printReportTable(std::cout, reportRows(figures));
    const std::vector<std::string> differences = screenDifferenceLines(figures);
    if (!differences.empty()) std::cout << "\nScreens that differ from the editor's:\n";
    for (const std::string& line : differences) std::cout << "  " << line << '\n';
  } catch (const std::exception& error) {
    std::cerr << "bench: " << error.what() << '\n';
    return 1;
  }
}
