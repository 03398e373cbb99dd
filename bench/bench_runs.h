#pragma once

#include <filesystem>

#include "bench_figures.h"

struct BenchPrograms {
  std::filesystem::path editor;
  std::filesystem::path echoFloor;
};

// Runs every measurement, each in fresh scratch directories, telling its progress on the
// standard error.
BenchFigures runBenchmarks(const BenchPrograms& programs);
