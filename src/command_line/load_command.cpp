#include "command_line/load_command.h"

#include <cstring>
#include <string>
#include <string_view>

#include "runtime/diagnostic_line.h"
#include "runtime/run_error.h"
#include "surface_data/input_file.h"
#include "surface_data/listing_reader.h"
#include "surface_data/surface_table.h"

namespace {

constexpr int kFailure = 1;

std::string tilesText(std::int64_t count) {
  return std::to_string(count) + (count == 1 ? " tile" : " tiles");
}

void reportBadLines(std::string& errors, const std::string& listingName, const Listing& listing) {
  for (const ListingError& error : listing.errors) {
    errors += "surface: " + listingName + ':' + std::to_string(error.line) + ": " + error.problem +
                  '\n';
  }
  std::string count = std::to_string(listing.errorCount);
  count += listing.errorCount == 1 ? " bad line" : " bad lines";
  if (listing.errorCount > static_cast<std::int64_t>(listing.errors.size())) {
    count += " (the first " + std::to_string(listing.errors.size()) + " shown)";
  }
  errors += "surface: " + count + ", nothing written\n";
}

// Applies the listing; `written` counts the tiles written, for the diagnostic of a failure.
void apply(const Listing& listing, SurfaceTable& table, std::int64_t& written) {
  table.open();
  for (int tile = 0; tile < kTileCount; ++tile) {
    const std::optional<std::uint8_t>& wanted = listing.bytes[tile];
    if (!wanted || table.readByte(tile + 1) == *wanted) continue;
    table.writeByte(tile + 1, *wanted);
    ++written;
  }
  table.close();
}

void reportFailure(std::string& errors, std::int64_t written, const RunError& error) {
  std::string line = diagnosticLine(error);
  const char* operation = error.cause().operation;
  if (written > 0 || (operation != nullptr && std::string_view(operation) == "write")) {
    line += " (" + tilesText(written) + " written before it)";
  }
  errors += line + '\n';
}

}  // namespace

int runLoad(const char* listingPath, bool verbose, InputFile& input, FileSystem& files,
            std::string& errors) {
  const bool standardInput = listingPath == nullptr || std::string_view(listingPath) == "-";
  const std::string listingName = standardInput ? "standard input" : listingPath;
  FileIdentity listingFile;  // a listing may come from any kind of file: a pipe too
  if (SystemResult opened = input.open(standardInput ? nullptr : listingPath, listingFile);
      opened.error != 0) {
    errors += "surface: cannot open " + listingName + ": " + std::strerror(opened.error) + '\n';
    return kFailure;
  }
  const Listing listing = readListing(input);
  if (listing.readError != 0) {
    errors += "surface: cannot read " + listingName + ": " + std::strerror(listing.readError) +
                  '\n';
    return kFailure;
  }
  if (listing.errorCount > 0) {
    reportBadLines(errors, listingName, listing);
    return kFailure;
  }
  SurfaceTable table(files);
  std::int64_t written = 0;
  try {
    apply(listing, table, written);
  } catch (const RunError& error) {
    reportFailure(errors, written, error);
    return kFailure;
  }
  if (verbose) errors += tilesText(written) + " changed\n";
  return 0;
}
