#pragma once

#include <string>

// What the command line asks for. With no arguments, the editor.
struct Command {
  enum class Kind { Edit, Help, Version, Dump, Load, Mistake };
  Kind kind = Kind::Edit;
  const char* dumpFile = "surface.dat";
  const char* listing = nullptr;  // for Load: the listing's file; nullptr or "-", standard input
  bool verbose = false;           // for Load: tell how many tiles changed
  std::string mistake;  // what was wrong, for Mistake
};

Command parseArguments(int count, const char* const* arguments);
