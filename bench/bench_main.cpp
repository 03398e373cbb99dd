// Measures the editor in a pseudo-terminal of 80 x 25 beside a trivial raw-mode program, the
// floor of a terminal round trip, and prints one table of medians.
#include <iostream>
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

// The figures are gathered in full before the first line is printed, so a measurement that throws
// leaves standard output empty and ends with one line on standard error and exit status 1.
int main() {
  try {
    // The braces fill BenchPrograms by position, the editor first and the floor program second.
    // Both are paths, so swapping them would still compile and would put each program's samples
    // under the other's name.
    const BenchFigures figures =
        runBenchmarks({SURFACE_BINARY, ECHO_FLOOR_BINARY}, installedPeers());
    std::cout << "Machine: " << machineDescription() << "\n"
              << "Terminal: 80 x 25 pseudo-terminal read back by libvterm. Medians of "
              << kStartUpRepetitions << " start-ups, " << kKeyRepetitions << " presses a key, "
              << kIdleRepetitions << " idle spans, " << kScriptedRepetitions
              << " scripted runs.\n"
              << "Latency: from the key written (or the program started) to the last byte of the "
                 "update. Floor: the trivial program,\nmeasured alternately with the editor. "
                 "Least: the fewest bytes that could carry the update. Peers: installed editors "
                 "of binary files,\nstarted on the same table. Memory: /proc/PID/smaps_rollup "
                 "at the first frame.\n\n";
    printReportTable(std::cout, reportRows(figures));
  } catch (const std::exception& error) {
    // Progress goes to standard error too, so redirecting standard output captures the table
    // alone.
    std::cerr << "bench: " << error.what() << '\n';
    return 1;
  }
}
