#include "command_line/load_command.h"

#include <bitset>
#include <cstring>
#include <string>
#include <string_view>

#include "runtime/diagnostic_line.h"
#include "runtime/printable_text.h"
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
    errors +=
        "surface: " + listingName + ':' + std::to_string(error.line) + ": " + error.problem + '\n';
  }
  std::string count = std::to_string(listing.errorCount);
  count += listing.errorCount == 1 ? " bad line" : " bad lines";
  if (listing.errorCount > static_cast<std::int64_t>(listing.errors.size())) {
    count += " (the first " + std::to_string(listing.errors.size()) + " shown)";
  }
  errors += "surface: " + count + ", nothing written\n";
}

// The tiles written into the file that holds the name, counted for -v and for the diagnostic
// of a failure: a write that a rename overtakes is made again into the new file, but the
// tiles written before it stayed in the file renamed away.
class WrittenTiles {
 public:
  void add(int tile, const SurfaceTable& table) {
    forgetOnReopening(table);
    tiles_.set(static_cast<std::size_t>(tile));
  }
  void forgetOnReopening(const SurfaceTable& table) {
    if (table.reopenings() == reopenings_) return;
    tiles_.reset();
    reopenings_ = table.reopenings();
  }
  std::int64_t count() const { return static_cast<std::int64_t>(tiles_.count()); }

 private:
  std::bitset<kTileCount> tiles_;
  int reopenings_ = 0;
};

// Writes the listing's tiles whose byte differs.
void applyOnce(const Listing& listing, SurfaceTable& table, WrittenTiles& written) {
  for (int tile = 0; tile < kTileCount; ++tile) {
    const std::optional<std::uint8_t>& wanted = listing.bytes[tile];
    if (!wanted || table.readByte(tile + 1) == *wanted) continue;
    table.writeByte(tile + 1, *wanted);
    written.add(tile, table);
  }
}

// Whether every listed tile reads back as listed.
bool holdsListing(const Listing& listing, SurfaceTable& table) {
  for (int tile = 0; tile < kTileCount; ++tile) {
    const std::optional<std::uint8_t>& wanted = listing.bytes[tile];
    if (wanted && table.readByte(tile + 1) != *wanted) return false;
  }
  return true;
}

enum class LoadEnd { Applied, OvertakenByRenames, ChangedByAnother };

// Applies the listing whole to the file that holds the name at the end. A rename over the
// table during a pass sends only the rest of that pass to the new file, and another process
// may truncate or write the file meanwhile; so each pass is read back, then the name looked
// up, and the pass made again until one ends on one file that holds the listing.
LoadEnd apply(const Listing& listing, SurfaceTable& table, WrittenTiles& written) {
  table.open();
  LoadEnd end = LoadEnd::OvertakenByRenames;
  for (int pass = 0; pass < kMostPasses; ++pass) {
    const int reopenings = table.reopenings();
    applyOnce(listing, table, written);
    const bool held = holdsListing(listing, table);
    if (!held) end = LoadEnd::ChangedByAnother;
    table.followName();
    written.forgetOnReopening(table);
    if (held && table.reopenings() == reopenings) {
      end = LoadEnd::Applied;
      break;
    }
  }
  table.close();
  return end;
}

void reportFailure(std::string& errors, std::int64_t written, const RunError& error) {
  std::string line = diagnosticLine(error);
  const char* operation = error.cause().operation;
  // A failed write gives the count even when it is 0; other failures do so only after something
  // was written.
  if (written > 0 || (operation != nullptr && std::string_view(operation) == "write")) {
    line += " (" + tilesText(written) + " written before it)";
  }
  errors += line + '\n';
}

}  // namespace

int runLoad(const char* listingPath, bool verbose, InputFile& input, FileSystem& files,
            std::string& errors) {
  const bool standardInput = listingPath == nullptr || std::string_view(listingPath) == "-";
  const std::string listingName = standardInput ? "standard input" : printableText(listingPath);
  FileIdentity listingFile;  // a listing may come from any kind of file: a pipe too
  if (SystemResult opened = input.open(standardInput ? nullptr : listingPath, listingFile);
      opened.error != 0) {
    errors += "surface: cannot open " + listingName + ": " + std::strerror(opened.error) + '\n';
    return kFailure;
  }
  const Listing listing = readListing(input);
  if (listing.readError != 0) {
    errors +=
        "surface: cannot read " + listingName + ": " + std::strerror(listing.readError) + '\n';
    return kFailure;
  }
  if (listing.errorCount > 0) {
    reportBadLines(errors, listingName, listing);
    return kFailure;
  }
  SurfaceTable table(files);
  WrittenTiles written;
  try {
    const LoadEnd end = apply(listing, table, written);
    if (end != LoadEnd::Applied) {
      const char* overtaken = end == LoadEnd::OvertakenByRenames
                                  ? "another file took its name"
                                  : "another process changed or replaced it";
      errors += std::string("surface: cannot load into surface.dat: ") + overtaken +
                " during each of " + std::to_string(kMostPasses) + " passes\n";
      return kFailure;
    }
  } catch (const RunError& error) {
    reportFailure(errors, written.count(), error);
    return kFailure;
  }
  if (verbose) errors += tilesText(written.count()) + " changed\n";
  return 0;
}
