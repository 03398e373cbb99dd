#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "surface_data/surface_table.h"

class InputFile;

// Lines longer than this are refused rather than buffered: the input is bounded. The CR of a
// CRLF line end and a byte-order mark at the start of the listing are not counted.
inline constexpr std::size_t kLongestListingLine = 256;
// Bad lines described one by one; past these they are only counted.
inline constexpr std::size_t kListedErrors = 20;

// One bad line of a listing: its number, counting from 1, and what is wrong with it.
struct ListingError {
  std::int64_t line;
  std::string problem;
};

// What a listing asks for: the byte of every tile it names, and what was wrong with it.
struct Listing {
  std::array<std::optional<std::uint8_t>, kTileCount> bytes{};
  std::vector<ListingError> errors;  // the first kListedErrors bad lines
  std::int64_t errorCount = 0;
  int readError = 0;  // the errno value of a read that failed, which leaves the listing unread
};

// Reads a listing to its end from `input`, opened already, in UTF-8 or, told by its byte-order
// mark, in UTF-16; a fault of the encoding is a bad line. A line is `<tile> <name>` with a
// material's name, or `<tile> byte <N>`; blank lines and lines starting with '#' are skipped,
// and blanks around the fields do not matter. Naming a tile twice with different bytes is an
// error.
Listing readListing(InputFile& input);
