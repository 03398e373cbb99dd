#pragma once

#include <fstream>
#include <sstream>
#include <string>

// The text of a file of the source tree, named from its top (SURFACE_SOURCE_DIR); empty when it
// cannot be read.
inline std::string sourceFileText(const std::string& name) {
  std::ifstream in(std::string(SURFACE_SOURCE_DIR) + "/" + name);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}
