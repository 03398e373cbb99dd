#pragma once

#include <string>
#include <vector>

#include "bench_figures.h"
#include "report_table.h"

// The table's lines: the medians of the figures, their ratios to the floor and to ncurses'
// bytes, and whether each target is met.
std::vector<ReportRow> reportRows(const BenchFigures& figures);

// Where a reference left another screen than the editor: the first such update of each
// figure, and how many there were.
std::vector<std::string> screenDifferenceLines(const BenchFigures& figures);
