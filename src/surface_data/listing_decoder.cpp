#include "surface_data/listing_decoder.h"

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kLittleEndianMark = "\xFF\xFE";
constexpr std::string_view kBigEndianMark = "\xFE\xFF";

constexpr const char* kUnmarkedUtf16 =
    "looks like UTF-16 without a byte-order mark: save it as UTF-8, or as UTF-16 with the mark";
constexpr const char* kUnpairedSurrogate = "a UTF-16 surrogate without its pair";
constexpr const char* kOddByte = "an odd byte at the end: UTF-16 comes in pairs of bytes";

bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// A text in ASCII written as UTF-16 without a mark has a zero byte in its first two, which
// no line of a listing in UTF-8 begins with.
bool looksLikeUnmarkedUtf16(std::string_view head) {
  return head.size() >= 2 && (head[0] == '\0') != (head[1] == '\0');
}

}  // namespace

void ListingDecoder::take(std::string_view bytes) {
  while (encoding_ == Encoding::Undecided && !bytes.empty()) {
    head_[headSize_++] = bytes.front();
    bytes.remove_prefix(1);
    decideEncoding(false);
  }
  if (!bytes.empty()) decode(bytes);
}

void ListingDecoder::finish() {
  if (encoding_ == Encoding::Undecided) decideEncoding(true);
  if (highSurrogate_ != 0) faultHere(kUnpairedSurrogate);
  if (heldByte_ >= 0) faultHere(kOddByte);
  flush();
}

// Decided as soon as the first bytes tell it, or at the end of a listing shorter than a mark.
void ListingDecoder::decideEncoding(bool complete) {
  const std::string_view head(head_.data(), headSize_);
  std::size_t markSize = 0;
  if (head.starts_with(kLittleEndianMark) || head.starts_with(kBigEndianMark)) {
    encoding_ = head[0] == kLittleEndianMark[0] ? Encoding::Utf16LittleEndian
                                                : Encoding::Utf16BigEndian;
    markSize = 2;
  } else if (head == kUtf8Mark) {
    encoding_ = Encoding::Utf8;
    markSize = kUtf8Mark.size();
  } else if (complete || head.size() == head_.size() ||
             (head.size() >= 2 && !kUtf8Mark.starts_with(head))) {
    encoding_ = Encoding::Utf8;
    if (looksLikeUnmarkedUtf16(head)) faultHere(kUnmarkedUtf16);
  } else {
    return;
  }
  decode(head.substr(markSize));
}

void ListingDecoder::decode(std::string_view bytes) {
  if (encoding_ == Encoding::Utf8) {
    if (!bytes.empty()) out_.text(bytes);
  } else {
    decodeUtf16(bytes);
  }
}

void ListingDecoder::decodeUtf16(std::string_view bytes) {
  const bool littleEndian = encoding_ == Encoding::Utf16LittleEndian;
  for (char c : bytes) {
    const int byte = static_cast<unsigned char>(c);
    if (heldByte_ < 0) {
      heldByte_ = byte;
      continue;
    }
    const int first = littleEndian ? byte : heldByte_;
    const int second = littleEndian ? heldByte_ : byte;
    heldByte_ = -1;
    takeUnit(static_cast<char16_t>(first << 8 | second));
  }
  flush();
}

void ListingDecoder::takeUnit(char16_t unit) {
  if (highSurrogate_ != 0) {
    const char16_t high = highSurrogate_;
    highSurrogate_ = 0;
    if (isLowSurrogate(unit)) {
      return append(0x10000 + ((char32_t{high} - 0xD800) << 10) + (unit - 0xDC00));
    }
    faultHere(kUnpairedSurrogate);
  }
  if (isHighSurrogate(unit)) {
    highSurrogate_ = unit;
  } else if (isLowSurrogate(unit)) {
    faultHere(kUnpairedSurrogate);
  } else {
    append(unit);
  }
}

void ListingDecoder::append(char32_t character) {
  if (decodedSize_ + 4 > decoded_.size()) flush();
  auto put = [this](char32_t byte) { decoded_[decodedSize_++] = static_cast<char>(byte); };
  if (character < 0x80) {
    put(character);
  } else if (character < 0x800) {
    put(0xC0 | character >> 6);
    put(0x80 | (character & 0x3F));
  } else if (character < 0x10000) {
    put(0xE0 | character >> 12);
    put(0x80 | (character >> 6 & 0x3F));
    put(0x80 | (character & 0x3F));
  } else {
    put(0xF0 | character >> 18);
    put(0x80 | (character >> 12 & 0x3F));
    put(0x80 | (character >> 6 & 0x3F));
    put(0x80 | (character & 0x3F));
  }
}

void ListingDecoder::faultHere(const char* problem) {
  flush();
  out_.fault(problem);
}

void ListingDecoder::flush() {
  if (decodedSize_ == 0) return;
  out_.text(std::string_view(decoded_.data(), decodedSize_));
  decodedSize_ = 0;
}
