#pragma once

#include <string>
#include <vector>

#include "update_measurement.h"

inline constexpr int kStartUpRepetitions = 100;
inline constexpr int kKeyRepetitions = 200;
inline constexpr int kIdleRepetitions = 5;
inline constexpr int kIdleSeconds = 3;
inline constexpr int kScriptedKeys = 100000;
inline constexpr int kScriptedRepetitions = 11;

// Another editor of binary files, started on the same table in the same terminal.
struct PeerFigures {
  std::string name;
  UpdateFigure startUp;
  MemoryFigure memory;
};

// Every sample of one benchmark run.
struct BenchFigures {
  UpdateFigure floorStartUp;
  UpdateFigure floorKey;  // one floor press beside every editor press
  UpdateFigure startUp;
  MemoryFigure startUpMemory;
  std::vector<PeerFigures> peers;  // those installed
  long binaryBytes = 0;            // the editor's loaded sections
  UpdateFigure cursorMove;
  UpdateFigure pageTurn;
  UpdateFigure materialKey;
  UpdateFigure helpOpen;
  UpdateFigure helpClose;
  UpdateFigure goToPrompt;
  UpdateFigure goToDigit;
  UpdateFigure goToPage;
  std::vector<double> idlePercent;
  double peakKiB = 0;
  std::vector<double> scriptedSeconds;
};
