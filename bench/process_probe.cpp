#include "process_probe.h"

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

std::string procFile(pid_t pid, const char* name) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/" + name);
  if (!in) throw std::runtime_error("cannot read /proc/" + std::to_string(pid) + "/" + name);
  std::ostringstream contents;
  contents << in.rdbuf();
  return contents.str();
}

}  // namespace

std::chrono::duration<double> processorTime(pid_t pid) {
  const std::string stat = procFile(pid, "stat");
  // The fields after the command name, which is in parentheses and may hold blanks. utime and
  // stime are fields 14 and 15 of the line, 12 and 13 after the name.
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::string skipped;
  for (int field = 3; field < 14; ++field) fields >> skipped;
  long long userTicks = 0;
  long long systemTicks = 0;
  fields >> userTicks >> systemTicks;
  if (!fields) throw std::runtime_error("unexpected /proc/<pid>/stat: " + stat);
  return std::chrono::duration<double>(static_cast<double>(userTicks + systemTicks) /
                                       static_cast<double>(sysconf(_SC_CLK_TCK)));
}

long peakResidentKiB(pid_t pid) {
  std::istringstream status(procFile(pid, "status"));
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  throw std::runtime_error("no VmHWM in /proc/<pid>/status");
}
