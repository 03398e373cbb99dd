#pragma once

#include <span>
#include <string>
#include <vector>

// What the command line asks for. With no arguments, the editor.
struct Command {
  enum class Kind { Edit, Help, Version, Dump, Picture, Load, Mistake };
  Kind kind = Kind::Edit;
  const char* dumpFile = "surface.dat";  // for Dump and Picture: "-" is standard input
  const char* listing = nullptr;  // for Load: the listing's file; nullptr or "-", standard input
  bool verbose = false;           // for Load: tell how many tiles changed
  bool viewOnly = false;          // for Edit: open the table read-only, never create it
  std::vector<const char*> directories;  // -C: entered in turn, each from the one before
  std::string mistake;                   // what was wrong, for Mistake
};

// One option as --help, the manual page's synopsis and the shell's completion name it.
struct OptionDescription {
  enum class Operand { None, Optional, Required };
  const char* longName;  // without its dashes
  char shortName;        // 0 when it has none
  Operand operand;
  const char* operandName;  // as the help shows it, nullptr when it takes none
  const char* meaning;      // lines of the help, each ending in a line end
};

// Every option the command line knows, in the order --help lists them.
std::span<const OptionDescription> optionDescriptions();

// What --help prints: the usage lines, what the program does, then the options.
std::string usageText();

// Reads the arguments with getopt_long, which may reorder `arguments` (options first).
Command parseArguments(int count, char** arguments);
