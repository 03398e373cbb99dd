// The listing reader on the fuzzer's bytes as a listing.
//
// However the reads cut the bytes into blocks, the listing read is the same. The bad lines
// kept are the first ones, in order, and no more than are listed. A listing that is valid
// UTF-8 reads the same when it is saved as UTF-16 of either byte order with its mark, unless
// its start already looks like a mark of its own or like UTF-16.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "support/utf16_text.h"
#include "surface_data/input_file.h"
#include "surface_data/listing_reader.h"

namespace {

// The bytes, handed out at most `blockSize` a read.
class BytesInputFile final : public InputFile {
 public:
  BytesInputFile(std::string_view bytes, std::size_t blockSize)
      : bytes_(bytes), blockSize_(blockSize) {}

  SystemResult open(const char*, FileIdentity&) override { return {3, 0}; }
  SystemResult read(char* buffer, std::size_t size) override {
    const std::size_t count = std::min({size, blockSize_, bytes_.size()});
    std::memcpy(buffer, bytes_.data(), count);
    bytes_.remove_prefix(count);
    return {static_cast<int>(count), 0};
  }
  // Nothing, as a pipe tells: the listing is read to its end.
  std::optional<std::int64_t> bytesLeft() override { return std::nullopt; }

 private:
  std::string_view bytes_;
  std::size_t blockSize_;
};

Listing readInBlocks(std::string_view bytes, std::size_t blockSize) {
  BytesInputFile input(bytes, blockSize);
  return readListing(input);
}

bool sameListing(const Listing& a, const Listing& b) {
  if (a.bytes != b.bytes || a.errorCount != b.errorCount || a.errors.size() != b.errors.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.errors.size(); ++i) {
    if (a.errors[i].line != b.errors[i].line || a.errors[i].problem != b.errors[i].problem) {
      return false;
    }
  }
  return true;
}

// A start that the reader takes for a mark or for UTF-16 without one.
bool startsLikeAnEncoding(std::string_view bytes) {
  return bytes.starts_with("\xEF\xBB\xBF") ||
         (bytes.size() >= 2 && (bytes[0] == '\0') != (bytes[1] == '\0'));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const Listing whole = readInBlocks(bytes, 1 << 20);
  const std::size_t blockSize = size == 0 ? 1 : data[0] % 7 + 1;
  fuzzCheck(sameListing(readInBlocks(bytes, blockSize), whole), "the blocks change the listing");

  fuzzCheck(whole.errors.size() ==
                std::min<std::size_t>(static_cast<std::size_t>(whole.errorCount), kListedErrors),
            "the first bad lines are kept, no more than are listed");
  for (std::size_t i = 1; i < whole.errors.size(); ++i) {
    fuzzCheck(whole.errors[i - 1].line < whole.errors[i].line, "the bad lines are in order");
  }

  if (startsLikeAnEncoding(bytes)) return 0;
  for (bool littleEndian : {true, false}) {
    const std::optional<std::string> utf16 = utf16Of(bytes, littleEndian);
    if (!utf16) return 0;
    fuzzCheck(sameListing(readInBlocks(utf16Unit(0xFEFF, littleEndian) + *utf16, blockSize), whole),
              "UTF-16 with its mark reads as the same text in UTF-8 does");
  }
  return 0;
}
