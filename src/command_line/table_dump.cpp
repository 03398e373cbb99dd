#include "command_line/table_dump.h"

#include <array>
#include <string_view>

#include "surface_data/surface_listing.h"
#include "surface_data/table_geometry.h"

namespace {

constexpr std::size_t kCountingBlock = 64 * 1024;

// Fills `bytes` until it holds `limit` bytes or the file ends; the system's error number, or 0.
int readUpTo(InputFile& input, std::vector<std::uint8_t>& bytes, std::size_t limit) {
  bytes.resize(limit);
  std::size_t filled = 0;
  while (filled < limit) {
    SystemResult read = input.read(reinterpret_cast<char*>(bytes.data() + filled), limit - filled);
    if (read.error != 0) return read.error;
    if (read.value == 0) break;
    filled += static_cast<std::size_t>(read.value);
  }
  bytes.resize(filled);
  return 0;
}

// Reads on to the end, adding what it reads to `length`; the system's error number, or 0.
int countRest(InputFile& input, std::int64_t& length) {
  std::array<char, kCountingBlock> block;
  for (;;) {
    SystemResult read = input.read(block.data(), block.size());
    if (read.error != 0) return read.error;
    if (read.value == 0) return 0;
    length += read.value;
  }
}

std::string bytesText(std::int64_t count) {
  return std::to_string(count) + (count == 1 ? " byte" : " bytes");
}

std::string pageComment(int page) {
  return "# archive " + std::to_string(page / kPagesPerArchive) + ", page " + std::to_string(page) +
         '\n';
}

}  // namespace

std::string lengthSummary(const FileHead& head) {
  const auto tiles = static_cast<std::int64_t>(head.bytes.size());
  std::string line = bytesText(head.length);
  if (tiles > 0) line += ": tiles 0-" + std::to_string(tiles - 1);
  if (head.length > tiles) {
    line += "; " + bytesText(head.length - tiles) + " past tile " + std::to_string(tiles - 1) +
            " left out";
  }
  return line;
}

FileHead readHead(InputFile& input, const char* name, std::size_t limit) {
  FileHead head;
  FileIdentity opened;
  // "-" is standard input, which may well be a pipe.
  const bool standardInput = std::string_view(name) == "-";
  if (standardInput) name = "standard input";
  head.name = name;
  if (SystemResult result = input.open(standardInput ? nullptr : name, opened); result.error != 0) {
    head.failure = {"open", name, -1, result.error};
    return head;
  }
  if (!standardInput && !opened.regular) {
    head.failure = {"open", name, -1, 0, "not a regular file"};
    return head;
  }
  int error = readUpTo(input, head.bytes, limit);
  head.length = static_cast<std::int64_t>(head.bytes.size());
  if (error == 0 && head.bytes.size() == limit) {
    // A regular file's size, however large, is known at once; anything else is counted.
    if (std::optional<std::int64_t> left = input.bytesLeft()) {
      head.length += *left;
    } else {
      error = countRest(input, head.length);
    }
  }
  if (error != 0) head.failure = {"read", name, -1, error};
  return head;
}

std::string tableListing(const FileHead& head) {
  std::string listing = "# " + lengthSummary(head) + '\n';
  const auto tiles = static_cast<int>(head.bytes.size());
  for (int tile = 0; tile < tiles; ++tile) {
    if (tile % kTilesPerPage == 0) listing += pageComment(tile / kTilesPerPage);
    listing += listingLine(tile, head.bytes[static_cast<std::size_t>(tile)]);
    listing += '\n';
  }
  return listing;
}
