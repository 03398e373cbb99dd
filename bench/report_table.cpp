#include "report_table.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr std::size_t kColumns = 12;

std::array<std::string, kColumns> cellsOf(const ReportRow& row) {
  return {row.figure,       row.median,       row.floorRatio, row.bytes,
          row.ncursesBytes, row.ncursesRatio, row.naiveBytes, row.renderTime,
          row.ncursesTime,  row.naiveTime,    row.target,     row.verdict};
}

void printLine(std::ostream& out, const std::array<std::string, kColumns>& cells,
               const std::array<std::size_t, kColumns>& widths) {
  std::string line;
  for (std::size_t column = 0; column < kColumns; ++column) {
    const std::string& cell = cells[column];
    const std::string padding(widths[column] - cell.size(), ' ');
    // Names and texts to the left, figures to the right.
    const bool leftAligned = column == 0 || column >= kColumns - 2;
    line += leftAligned ? cell + padding : padding + cell;
    if (column + 1 < kColumns) line += "  ";
  }
  line.erase(line.find_last_not_of(' ') + 1);
  out << line << '\n';
}

}  // namespace

void printReportTable(std::ostream& out, const std::vector<ReportRow>& rows) {
  const std::array<std::string, kColumns> heading{"Figure",  "Median",    "x floor", "Bytes",
                                                  "ncurses", "x ncurses", "naive",   "Render",
                                                  "ncurses", "naive",     "Target",  "Result"};
  std::array<std::size_t, kColumns> widths{};
  for (std::size_t column = 0; column < kColumns; ++column) widths[column] = heading[column].size();
  for (const ReportRow& row : rows) {
    const auto cells = cellsOf(row);
    for (std::size_t column = 0; column < kColumns; ++column) {
      widths[column] = std::max(widths[column], cells[column].size());
    }
  }
  printLine(out, heading, widths);
  std::array<std::string, kColumns> rule;
  for (std::size_t column = 0; column < kColumns; ++column)
    rule[column] = std::string(widths[column], '-');
  printLine(out, rule, widths);
  for (const ReportRow& row : rows) printLine(out, cellsOf(row), widths);
}

std::string formatNumber(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// The unit follows the size: 0.0125 gives "12.50 ms", 0.00025 gives "250 us".
std::string formatDuration(double seconds) {
  if (seconds >= 1) return formatNumber(seconds, 3) + " s";
  if (seconds >= 1e-3) return formatNumber(seconds * 1e3, 2) + " ms";
  return formatNumber(seconds * 1e6, 0) + " us";
}
