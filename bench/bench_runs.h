#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "bench_figures.h"

struct BenchPrograms {
  std::filesystem::path editor;
  std::filesystem::path echoFloor;
  std::filesystem::path ncursesReplay;
};

// The peers measured beside the editor: hexedit and bvi, those that are on the PATH.
std::vector<std::pair<std::string, std::filesystem::path>> installedPeers();

// Runs every measurement, each in fresh scratch directories, telling its progress on the
// standard error.
BenchFigures runBenchmarks(const BenchPrograms& programs,
                           const std::vector<std::pair<std::string, std::filesystem::path>>& peers);
