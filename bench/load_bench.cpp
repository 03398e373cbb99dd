// Measures `surface --load` on a listing of a million lines: the wall time and the peak
// resident memory of the process, beside an empty listing's, the floor of starting at all;
// then `surface --dump` and `surface --picture` of a whole table: the time and the output's size;
// and `surface --dump` of a sparse table of 20 GiB, whose length must not cost a read of it.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "surface_data/surface_listing.h"
#include "surface_data/surface_table.h"

#ifndef SURFACE_BINARY
#error "SURFACE_BINARY must name the program under measurement"
#endif

namespace {

constexpr int kLines = 1'000'000;
constexpr int kRepetitions = 5;
constexpr std::uintmax_t kSparseTableSize = std::uintmax_t{20} << 30;
// The whole table listed over and over, each tile with the same material every time: a good
// listing of a million lines whose writes are those of one table.
std::uintmax_t writeListing(const std::filesystem::path& path, int lines) {
  std::string once;
  for (int tile = 0; tile < kTileCount; ++tile) {
    once += listingLine(tile, static_cast<std::uint8_t>(tile % kSurfaceTypeCount)) + '\n';
  }
  std::ofstream out(path);
  for (int written = 0; written < lines; written += kTileCount) out << once;
  return (lines + kTileCount - 1) / kTileCount * std::uintmax_t{kTileCount};
}

struct Run {
  double seconds;
  long peakKiB;
};

// One run of the program in `directory` with the one option `mode`, its standard input read
// from `input` and its standard output written to `output`.
Run timeRun(const std::filesystem::path& directory, const char* mode,
            const std::filesystem::path& input, const std::filesystem::path& output) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    if (chdir(directory.c_str()) != 0) _exit(126);
    dup2(open(input.c_str(), O_RDONLY), STDIN_FILENO);
    dup2(open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDOUT_FILENO);
    execl(SURFACE_BINARY, SURFACE_BINARY, mode, static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error(std::string(mode) + " failed");
  }
  return {elapsed.count(), usage.ru_maxrss};
}

// The median time and the highest peak of the repetitions; a load starts without a table.
Run measure(const std::filesystem::path& directory, const char* mode,
            const std::filesystem::path& input) {
  std::vector<double> times;
  long peak = 0;
  for (int repetition = 0; repetition < kRepetitions; ++repetition) {
    if (std::string_view(mode) == "--load") std::filesystem::remove(directory / "surface.dat");
    Run run = timeRun(directory, mode, input, directory / "out");
    times.push_back(run.seconds);
    peak = std::max(peak, run.peakKiB);
  }
  std::sort(times.begin(), times.end());
  return {times[times.size() / 2], peak};
}

}  // namespace

int main() {
  try {
    std::string pattern = (std::filesystem::temp_directory_path() / "load-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    const std::filesystem::path directory = pattern;
    writeListing(directory / "empty.txt", 0);
    const std::uintmax_t lines = writeListing(directory / "million.txt", kLines);
    const Run floor = measure(directory, "--load", directory / "empty.txt");
    const Run million = measure(directory, "--load", directory / "million.txt");
    std::printf("surface --load, medians of %d runs, peak resident memory the highest:\n",
                kRepetitions);
    std::printf("  empty listing: %7.3f s  %6ld KiB\n", floor.seconds, floor.peakKiB);
    std::printf("  %ju lines, %ju bytes: %7.3f s  %6ld KiB\n", lines,
                static_cast<std::uintmax_t>(std::filesystem::file_size(directory / "million.txt")),
                million.seconds, million.peakKiB);
    // The table the million lines left: every material, none of them in long runs.
    std::printf("a whole table (%d tiles), medians of %d runs:\n", kTileCount, kRepetitions);
    for (const char* mode : {"--dump", "--picture"}) {
      const Run shown = measure(directory, mode, directory / "empty.txt");
      std::printf("  surface %-9s %7.3f s  %7ju bytes\n", mode, shown.seconds,
                  static_cast<std::uintmax_t>(std::filesystem::file_size(directory / "out")));
    }
    std::filesystem::resize_file(directory / "surface.dat", kSparseTableSize);
    const Run sparse = measure(directory, "--dump", "/dev/null");
    std::printf("surface --dump, medians of %d runs:\n", kRepetitions);
    std::printf("  sparse table of %ju bytes: %7.3f s  %6ld KiB\n", kSparseTableSize,
                sparse.seconds, sparse.peakKiB);
    std::filesystem::remove_all(directory);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "load_bench: %s\n", error.what());
    return 1;
  }
}
