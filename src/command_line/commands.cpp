#include "command_line/commands.h"

#include "command_line/table_dump.h"
#include "runtime/diagnostic_line.h"

namespace {

// Tiles 0-6143: bytes past them are never read.
constexpr std::size_t kTableLength = 6144;

constexpr const char* kUsage =
    "Usage: surface [--dump [FILE] | --help | --version]\n"
    "\n"
    "With no arguments, a full-screen editor of the surface table surface.dat in the current\n"
    "directory (created empty when absent): one material per tile, tiles 0-6143, each key\n"
    "writing its byte at once. The keys are listed in the manual page, surface(1), and on\n"
    "the editor's help screen (F1). When neither standard input nor standard output is a\n"
    "terminal, the keys are the bytes of standard input and nothing is drawn.\n"
    "\n"
    "  --dump [FILE]  list FILE (default surface.dat) as text, one '<tile> <material>' line\n"
    "                 a tile; the file is only read\n"
    "  -h, --help     show this help\n"
    "  --version      show the version\n";

Outcome dump(const char* name, FileReader& files) {
  FileHead head = files.readHead(name, kTableLength);
  if (head.failure.operation != nullptr) {
    return {"", causeLine(head.failure, "Path/File access error") + '\n', 1};
  }
  return {tableListing(head), "", 0};
}

}  // namespace

Outcome runCommand(const Command& command, FileReader& files) {
  switch (command.kind) {
    case Command::Kind::Help:
      return {kUsage, "", 0};
    case Command::Kind::Version:
      return {std::string("surface ") + SURFACE_VERSION + '\n', "", 0};
    case Command::Kind::Dump:
      return dump(command.dumpFile, files);
    case Command::Kind::Edit:
    case Command::Kind::Mistake:
      break;
  }
  return {"",
          "surface: " + command.mistake +
              "; the editor takes no arguments and edits surface.dat in the current directory\n"
              "Try 'surface --help' for more information.\n",
          2};
}
