#pragma once

#include <array>
#include <ostream>
#include <string>
#include <vector>

// One line of the results: the figure's name, then its columns as text.
struct ReportRow {
  std::string figure;
  std::string median;
  std::string floorRatio;
  std::string bytes;
  std::string ncursesBytes;
  std::string ncursesRatio;
  std::string naiveBytes;
  std::string renderTime;
  std::string ncursesTime;
  std::string naiveTime;
  std::string target;
  std::string verdict;
};

// Prints the rows under a heading, each column as wide as its widest entry.
void printReportTable(std::ostream& out, const std::vector<ReportRow>& rows);

std::string formatDuration(double seconds);
std::string formatNumber(double value, int decimals);
