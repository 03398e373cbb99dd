#pragma once

#include <string>

#include "command_line/table_dump.h"

// The picture of a surface table: an SVG image of the table's 6144 tiles, one square a tile,
// each archive a block of 16 x 16 tiles headed by its archive's and pages' numbers, six blocks
// a row; each material a colour of one style sheet ("none" the background's), a byte that
// names no material crossed, a tile past the file's end an outline. Each tile names itself in
// its <title> ("tile 1405: leaves"); a legend gives each material's colour, name, key and
// count, and the file's name and length as the listing says them. Deterministic for the same
// bytes and name, so that it can be committed and compared.
std::string tablePicture(const FileHead& head);
