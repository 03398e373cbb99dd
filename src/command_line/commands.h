#pragma once

#include <string>

#include "command_line/arguments.h"
#include "surface_data/input_file.h"

// What a command that is not the editor writes and how it ends. It touches no terminal and
// opens no file but the one it lists.
struct Outcome {
  std::string output;  // for standard output
  std::string errors;  // for standard error
  int status = 0;
};

// For every kind of command but Edit and Load, which change surface.dat.
Outcome runCommand(const Command& command, InputFile& input);
