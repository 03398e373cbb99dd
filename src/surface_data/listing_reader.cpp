#include "surface_data/listing_reader.h"

#include <string_view>

#include "runtime/decimal_number.h"
#include "runtime/printable_text.h"
#include "surface_data/input_file.h"
#include "surface_data/listing_decoder.h"

namespace {

constexpr std::size_t kBlockSize = 16 * 1024;

// A line is held with room for a CR before its line end, which the limit does not count.
constexpr std::size_t kLongestHeldLine = kLongestListingLine + 1;

// Carriage returns count as blanks, so that a listing saved with CRLF line ends reads the same.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Takes the next blank-separated field off the front of `rest`; empty when there is none.
std::string_view takeField(std::string_view& rest) {
  std::size_t start = 0;
  while (start < rest.size() && isBlank(rest[start])) ++start;
  std::size_t end = start;
  while (end < rest.size() && !isBlank(rest[end])) ++end;
  std::string_view field = rest.substr(start, end - start);
  rest.remove_prefix(end);
  return field;
}

std::optional<std::uint8_t> materialNamed(std::string_view name) {
  for (const SurfaceType& type : kSurfaceTypes) {
    if (type.helpName == name) return type.number;
  }
  return std::nullopt;
}

struct Entry {
  int tile;
  std::uint8_t byte;
};

// A line's entry, none for a blank or comment line, or what is wrong with it.
struct ParsedLine {
  std::optional<Entry> entry;
  std::string problem;
};

ParsedLine problem(std::string text) { return {std::nullopt, std::move(text)}; }

// The byte of a line's value: a material's name, or "byte" and a number.
ParsedLine parseValue(int tile, std::string_view value, std::string_view& rest) {
  if (value.empty()) return problem("no material after the tile");
  if (value != "byte") {
    std::optional<std::uint8_t> material = materialNamed(value);
    if (!material) return problem("unknown material " + quotedText(value));
    return {Entry{tile, *material}, {}};
  }
  std::string_view number = takeField(rest);
  if (number.empty()) return problem("no number after 'byte'");
  std::optional<std::uint64_t> byte = decimalNumber(number);
  if (!byte) return problem("'byte' needs a number 0-255, not " + quotedText(number));
  if (*byte > 255) return problem("byte " + std::string(number) + " is outside 0-255");
  return {Entry{tile, static_cast<std::uint8_t>(*byte)}, {}};
}

ParsedLine parseLine(std::string_view rest) {
  std::string_view first = takeField(rest);
  if (first.empty() || first.front() == '#') return {};
  std::optional<std::uint64_t> tile = decimalNumber(first);
  if (!tile) return problem("expected a tile number, found " + quotedText(first));
  if (*tile >= kTileCount)
    return problem("tile " + std::string(first) + " is outside 0-" +
                   std::to_string(kTileCount - 1));
  ParsedLine parsed = parseValue(static_cast<int>(*tile), takeField(rest), rest);
  std::string_view extra = takeField(rest);
  if (parsed.entry && !extra.empty()) {
    return problem("unexpected " + quotedText(extra) + " at the end");
  }
  return parsed;
}

// Takes the listing's lines one by one into the listing.
class ListingBuilder {
 public:
  explicit ListingBuilder(Listing& listing) : listing_(listing) {}

  void take(std::string_view line, bool tooLong, const char* encodingFault) {
    ++lineNumber_;
    if (encodingFault != nullptr) return addError(encodingFault);
    if (tooLong) {
      return addError("longer than " + std::to_string(kLongestListingLine) + " characters");
    }
    ParsedLine parsed = parseLine(line);
    if (!parsed.problem.empty()) return addError(std::move(parsed.problem));
    if (!parsed.entry) return;
    std::optional<std::uint8_t>& slot = listing_.bytes[parsed.entry->tile];
    if (!slot) {
      slot = parsed.entry->byte;
      firstLine_[parsed.entry->tile] = lineNumber_;
    } else if (*slot != parsed.entry->byte) {
      addError("tile " + std::to_string(parsed.entry->tile) + " has another value on line " +
               std::to_string(firstLine_[parsed.entry->tile]));
    }
  }

 private:
  void addError(std::string problem) {
    ++listing_.errorCount;
    if (listing_.errors.size() < kListedErrors) {
      listing_.errors.push_back({lineNumber_, std::move(problem)});
    }
  }

  Listing& listing_;
  std::int64_t lineNumber_ = 0;
  std::array<std::int64_t, kTileCount> firstLine_{};
};

// Cuts the listing's decoded text into lines for the builder, holding at most one line.
class LineSplitter : public DecodedText {
 public:
  explicit LineSplitter(Listing& listing) : builder_(listing) { line_.reserve(kLongestHeldLine); }

  void text(std::string_view utf8) override {
    for (char c : utf8) {
      if (c == '\n') {
        takeLine();
      } else if (line_.size() < kLongestHeldLine) {
        line_ += c;
      } else {
        tooLong_ = true;
      }
    }
  }

  void fault(const char* problem) override {
    if (fault_ == nullptr) fault_ = problem;
  }

  void finish() {
    if (!line_.empty() || tooLong_ || fault_ != nullptr) takeLine();
  }

 private:
  void takeLine() {
    std::string_view text = line_;
    if (text.ends_with('\r')) text.remove_suffix(1);
    builder_.take(text, tooLong_ || text.size() > kLongestListingLine, fault_);
    line_.clear();
    tooLong_ = false;
    fault_ = nullptr;
  }

  ListingBuilder builder_;
  std::string line_;
  bool tooLong_ = false;
  const char* fault_ = nullptr;  // what is wrong with the line's encoding
};

}  // namespace

Listing readListing(InputFile& input) {
  Listing listing;
  LineSplitter lines(listing);
  ListingDecoder decoder(lines);
  std::array<char, kBlockSize> block;
  for (;;) {
    SystemResult read = input.read(block.data(), block.size());
    if (read.error != 0) {
      listing.readError = read.error;
      return listing;
    }
    if (read.value == 0) break;
    decoder.take(std::string_view(block.data(), static_cast<std::size_t>(read.value)));
  }
  decoder.finish();
  lines.finish();
  return listing;
}
