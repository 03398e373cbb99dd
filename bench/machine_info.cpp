/*
 * Joins the first processor model named in /proc/cpuinfo with the count of online cores and the
 * kernel's uname fields into one line of text.
 */
#include "machine_info.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace {

std::string processorModel() {
  std::ifstream cpuinfo("/proc/cpuinfo");
  std::string line;
  while (std::getline(cpuinfo, line)) {
    if (line.rfind("model name", 0) != 0) continue;
    const auto colon = line.find(':');
    if (colon != std::string::npos) return line.substr(line.find_first_not_of(" \t", colon + 1));
  }
  // Also the result when /proc/cpuinfo cannot be opened, as getline then fails at once.
  return "unknown processor";
}

}  // namespace

std::string machineDescription() {
  utsname system{};
  uname(&system);
  return processorModel() + ", " + std::to_string(sysconf(_SC_NPROCESSORS_ONLN)) +
         " cores online, " + system.sysname + " " + system.release + " " + system.machine;
}
