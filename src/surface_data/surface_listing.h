#pragma once

#include <cstdint>
#include <string>

// What a stored byte stands for, as listings and pictures name it: its material's name
// ("stone"), or "byte <N>" for a byte that names no material ("byte 200").
std::string materialText(std::uint8_t byte);

// One tile of the text form of a surface table: "<tile> <material name>" ("12 stone"), or
// "<tile> byte <N>" for a stored byte that names no material ("12 byte 200"). No line end.
std::string listingLine(int tile, std::uint8_t byte);
