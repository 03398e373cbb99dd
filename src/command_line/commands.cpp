#include "command_line/commands.h"

#include "command_line/table_dump.h"
#include "command_line/table_picture.h"
#include "runtime/diagnostic_line.h"
#include "runtime/printable_text.h"
#include "surface_data/surface_table.h"

namespace {

constexpr const char* kCopyright =
    "Copyright (C) 2026 the surface authors.\n"
    "MIT licence: free to use, change and pass on; there is NO WARRANTY.\n";

// --dump and --picture: the file's tiles read, then shown as `show` says.
Outcome shownTable(const char* name, InputFile& input, std::string (*show)(const FileHead&)) {
  FileHead head = readHead(input, name, kTileCount);
  if (head.failure.operation != nullptr) {
    return {"", causeLine(head.failure, "Path/File access error") + '\n', 1};
  }
  return {show(head), "", 0};
}

}  // namespace

Outcome runCommand(const Command& command, InputFile& input) {
  switch (command.kind) {
    case Command::Kind::Help:
      return {usageText(), "", 0};
    case Command::Kind::Version:
      return {std::string("surface ") + SURFACE_VERSION + '\n' + kCopyright, "", 0};
    case Command::Kind::Dump:
      return shownTable(command.dumpFile, input, tableListing);
    case Command::Kind::Picture:
      return shownTable(command.dumpFile, input, tablePicture);
    case Command::Kind::Edit:
    case Command::Kind::Load:
    case Command::Kind::Mistake:
      break;
  }
  return {"",
          "surface: " + printableText(command.mistake) +
              "\nTry 'surface --help' for more information.\n",
          2};
}
