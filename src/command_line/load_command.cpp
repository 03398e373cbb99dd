#include "command_line/load_command.h"

#include <cstring>
#include <string>
#include <string_view>

#include "runtime/run_error.h"
#include "surface_data/listing_input.h"
#include "surface_data/listing_reader.h"
#include "surface_data/surface_table.h"

namespace {

constexpr int kFailure = 1;

std::string tilesText(std::int64_t count) {
  return std::to_string(count) + (count == 1 ? " tile" : " tiles");
}

// The system's own words when a system call failed, else the failure's message.
const char* reasonOf(const RunError& error) {
  return error.systemError() != 0 ? std::strerror(error.systemError()) : error.what();
}

// Each line is put together first so that it reaches the unbuffered stream in one write.
void reportBadLines(std::ostream& errors, const std::string& listingName, const Listing& listing) {
  for (const ListingError& error : listing.errors) {
    errors << "surface: " + listingName + ':' + std::to_string(error.line) + ": " + error.problem +
                  '\n';
  }
  std::string count = std::to_string(listing.errorCount);
  count += listing.errorCount == 1 ? " bad line" : " bad lines";
  if (listing.errorCount > static_cast<std::int64_t>(listing.errors.size())) {
    count += " (the first " + std::to_string(listing.errors.size()) + " shown)";
  }
  errors << "surface: " + count + ", nothing written\n";
}

// How far applying a listing got, for the diagnostic when a file operation fails.
struct Progress {
  const char* operation = "open";
  int tile = -1;  // the tile being read or written
  std::int64_t written = 0;
};

void apply(const Listing& listing, SurfaceTable& table, Progress& progress) {
  table.open();
  for (int tile = 0; tile < kTileCount; ++tile) {
    const std::optional<std::uint8_t>& wanted = listing.bytes[tile];
    if (!wanted) continue;
    progress.tile = tile;
    progress.operation = "read";
    if (table.readByte(tile + 1) == *wanted) continue;
    progress.operation = "write";
    table.writeByte(tile + 1, *wanted);
    ++progress.written;
  }
  progress.tile = -1;
  progress.operation = "close";
  table.close();
}

void reportFailure(std::ostream& errors, const Progress& progress, const RunError& error) {
  std::string line = "surface: cannot " + std::string(progress.operation);
  if (progress.tile >= 0) line += " tile " + std::to_string(progress.tile) + " of";
  line += " surface.dat: " + std::string(reasonOf(error));
  if (progress.written > 0 || std::string_view(progress.operation) == "write") {
    line += " (" + tilesText(progress.written) + " written before it)";
  }
  errors << line + '\n';
}

}  // namespace

int runLoad(const char* listingPath, bool verbose, ListingInput& input, FileSystem& files,
            std::ostream& errors) {
  const bool standardInput = listingPath == nullptr || std::string_view(listingPath) == "-";
  const std::string listingName = standardInput ? "standard input" : listingPath;
  if (SystemResult opened = input.open(standardInput ? nullptr : listingPath); opened.error != 0) {
    errors << "surface: cannot open " + listingName + ": " + std::strerror(opened.error) + '\n';
    return kFailure;
  }
  const Listing listing = readListing(input);
  if (listing.readError != 0) {
    errors << "surface: cannot read " + listingName + ": " + std::strerror(listing.readError) +
                  '\n';
    return kFailure;
  }
  if (listing.errorCount > 0) {
    reportBadLines(errors, listingName, listing);
    return kFailure;
  }
  SurfaceTable table(files);
  Progress progress;
  try {
    apply(listing, table, progress);
  } catch (const RunError& error) {
    reportFailure(errors, progress, error);
    return kFailure;
  }
  if (verbose) errors << tilesText(progress.written) + " changed\n";
  return 0;
}
