#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// Where a listing's text goes as it is decoded: its UTF-8 bytes, and each fault of its
// encoding at the point of the text where it lies, so that it belongs to the line it is in.
class DecodedText {
 public:
  virtual ~DecodedText() = default;
  virtual void text(std::string_view utf8) = 0;
  virtual void fault(const char* problem) = 0;
};

// Turns a listing's bytes, block by block, into UTF-8: UTF-8 as it is, UTF-16 of either byte
// order when its byte-order mark tells it; a byte-order mark at the start is left out. Only a
// few bytes are held from one block to the next.
class ListingDecoder {
 public:
  explicit ListingDecoder(DecodedText& out) : out_(out) {}

  void take(std::string_view bytes);
  // The end of the listing: what is held is decoded, or is a fault.
  void finish();

 private:
  enum class Encoding { Undecided, Utf8, Utf16LittleEndian, Utf16BigEndian };

  void decideEncoding(bool complete);
  void decode(std::string_view bytes);
  void decodeUtf16(std::string_view bytes);
  void takeUnit(char16_t unit);
  void append(char32_t character);
  void faultHere(const char* problem);
  void flush();

  DecodedText& out_;
  Encoding encoding_ = Encoding::Undecided;
  std::array<char, 3> head_{};  // the first bytes, until they tell the encoding
  std::size_t headSize_ = 0;
  int heldByte_ = -1;           // the first byte of a UTF-16 unit cut by a block's end
  char16_t highSurrogate_ = 0;  // the first half of a pair, waiting for its second
  std::array<char, 1024> decoded_{};
  std::size_t decodedSize_ = 0;
};
