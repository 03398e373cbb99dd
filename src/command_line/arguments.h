#pragma once

#include <string>

// What the command line asks for. With no arguments, the editor.
struct Command {
  enum class Kind { Edit, Help, Version, Dump, Mistake };
  Kind kind = Kind::Edit;
  const char* dumpFile = "surface.dat";
  std::string mistake;  // what was wrong, for Mistake
};

Command parseArguments(int count, const char* const* arguments);
