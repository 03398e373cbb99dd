#include "command_line/commands.h"

#include "command_line/table_dump.h"
#include "runtime/diagnostic_line.h"
#include "runtime/printable_text.h"
#include "surface_data/surface_table.h"

namespace {

constexpr const char* kUsage =
    "Usage: surface [--dump [FILE] | --load [-v] [LISTING] | --help | --version]\n"
    "\n"
    "With no arguments, a full-screen editor of the surface table surface.dat in the current\n"
    "directory (created empty when absent): one material per tile, tiles 0-6143, each key\n"
    "writing its byte at once. The keys are listed in the manual page, surface(1), and on\n"
    "the editor's help screen (F1). When neither standard input nor standard output is a\n"
    "terminal, the keys are the bytes of standard input and nothing is drawn.\n"
    "\n"
    "  --dump [FILE]     list FILE (default surface.dat) as text, one '<tile> <material>'\n"
    "                    line a tile; the file is only read\n"
    "  --load [LISTING]  apply such a listing (default: standard input) to surface.dat,\n"
    "                    writing only the tiles that change\n"
    "  -v, --verbose     with --load: tell how many tiles changed\n"
    "  -h, --help        show this help\n"
    "  --version         show the version\n";

Outcome dump(const char* name, InputFile& input) {
  FileHead head = readHead(input, name, kTileCount);
  if (head.failure.operation != nullptr) {
    return {"", causeLine(head.failure, "Path/File access error") + '\n', 1};
  }
  return {tableListing(head), "", 0};
}

}  // namespace

Outcome runCommand(const Command& command, InputFile& input) {
  switch (command.kind) {
    case Command::Kind::Help:
      return {kUsage, "", 0};
    case Command::Kind::Version:
      return {std::string("surface ") + SURFACE_VERSION + '\n', "", 0};
    case Command::Kind::Dump:
      return dump(command.dumpFile, input);
    case Command::Kind::Edit:
    case Command::Kind::Load:
    case Command::Kind::Mistake:
      break;
  }
  return {"",
          "surface: " + printableText(command.mistake) +
              "; the editor takes no arguments and edits surface.dat in the current directory\n"
              "Try 'surface --help' for more information.\n",
          2};
}
