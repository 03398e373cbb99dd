#pragma once

#include <string>

#include "command_line/file_reader.h"

// The text form of a surface table: comment lines starting with '#' (the file's length, what
// was left out, where each page starts), then one line per tile the file holds, at most the
// table's tiles. Deterministic for the same bytes, so that it can serve as a diff driver.
std::string tableListing(const FileHead& head);
