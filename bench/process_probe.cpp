/*
 * Reads what a process has used from its files under /proc, and what a program file would load
 * from its ELF section headers. The /proc figures go through procFile, which returns a whole file
 * as text, and the memory ones then through fieldKiB, which picks out a line. A missing file,
 * field or section table ends in a runtime_error rather than a zero.
 */
#include "process_probe.h"

#include <elf.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::string procFile(pid_t pid, const char* name) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/" + name);
  if (!in) throw std::runtime_error("cannot read /proc/" + std::to_string(pid) + "/" + name);
  std::ostringstream contents;
  contents << in.rdbuf();
  return contents.str();
}

// The number of KiB on the line that starts with `field`.
long fieldKiB(const std::string& text, std::string_view field) {
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    // stol skips the blanks before the number and stops at the unit after it.
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(field.size()));
  }
  throw std::runtime_error("no " + std::string(field) + " in\n" + text);
}

}  // namespace

std::chrono::duration<double> processorTime(pid_t pid) {
  // The last ')' ends the name, since the name may contain one itself.
  const std::string stat = procFile(pid, "stat");
  // The fields after the command name, which is in parentheses and may hold blanks. utime and
  // stime are fields 14 and 15 of the line, 12 and 13 after the name.
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::string skipped;
  // Skips eleven fields, 3 to 13, so that the next one read is utime.
  for (int field = 3; field < 14; ++field) fields >> skipped;
  long long userTicks = 0;
  long long systemTicks = 0;
  fields >> userTicks >> systemTicks;
  if (!fields) throw std::runtime_error("unexpected /proc/<pid>/stat: " + stat);
  return std::chrono::duration<double>(static_cast<double>(userTicks + systemTicks) /
                                       static_cast<double>(sysconf(_SC_CLK_TCK)));
}

long peakResidentKiB(pid_t pid) { return fieldKiB(procFile(pid, "status"), "VmHWM:"); }

MemoryUse memoryUse(pid_t pid) {
  // Read once, so that the three figures come from the same text.
  const std::string rollup = procFile(pid, "smaps_rollup");
  return {fieldKiB(rollup, "Rss:"), fieldKiB(rollup, "Private_Dirty:"),
          fieldKiB(rollup, "Anonymous:")};
}

long loadedBytes(const std::filesystem::path& program) {
  std::ifstream in(program, std::ios::binary);
  Elf64_Ehdr header{};
  in.read(reinterpret_cast<char*>(&header), sizeof header);
  // The class must be checked before the section table is read, as the Elf64 structures fit only
  // 64-bit files.
  if (!in || std::string_view(reinterpret_cast<const char*>(header.e_ident), 4) != ELFMAG ||
      header.e_ident[EI_CLASS] != ELFCLASS64) {
    throw std::runtime_error(program.string() + " is no 64-bit ELF file");
  }
  std::vector<Elf64_Shdr> sections(header.e_shnum);
  in.seekg(static_cast<std::streamoff>(header.e_shoff));
  in.read(reinterpret_cast<char*>(sections.data()),
          static_cast<std::streamsize>(sections.size() * sizeof(Elf64_Shdr)));
  if (!in) throw std::runtime_error("cannot read the sections of " + program.string());
  long total = 0;
  for (const Elf64_Shdr& section : sections) {
    // Sections without SHF_ALLOC, such as symbol tables, are not loaded; SHT_NOBITS ones, such as
    // .bss, take no bytes in the file.
    if ((section.sh_flags & SHF_ALLOC) != 0 && section.sh_type != SHT_NOBITS) {
      total += static_cast<long>(section.sh_size);
    }
  }
  return total;
}
