#pragma once

#include <cstdint>
#include <string>

// One tile of the text form of a surface table: "<tile> <material name>" ("12 stone"), or
// "<tile> byte <N>" for a stored byte that names no material ("12 byte 200"). No line end.
std::string listingLine(int tile, std::uint8_t byte);
