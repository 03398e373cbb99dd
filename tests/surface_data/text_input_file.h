#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "surface_data/input_file.h"

// A file held in memory, handed out at most `blockSize` bytes a read; the read after
// `failingRead` reads fails with `readError`. It tells `size` as a regular file tells its own:
// the text's length unless set otherwise, none for a pipe.
class TextInputFile final : public InputFile {
 public:
  explicit TextInputFile(std::string text, std::size_t blockSize = 4096)
      : size(static_cast<std::int64_t>(text.size())),
        text_(std::move(text)),
        blockSize_(blockSize) {}

  int openError = 0;
  int readError = 0;
  int failingRead = -1;
  bool regular = true;
  const char* openedPath = "not opened";
  std::optional<std::int64_t> size;

  SystemResult open(const char* path, FileIdentity& opened) override {
    openedPath = path == nullptr ? "standard input" : path;
    opened.regular = regular;
    return {openError != 0 ? -1 : 3, openError};
  }
  SystemResult read(char* buffer, std::size_t size) override {
    if (reads_++ == failingRead) return {-1, readError};
    std::size_t count = std::min({size, blockSize_, text_.size() - offset_});
    std::memcpy(buffer, text_.data() + offset_, count);
    offset_ += count;
    return {static_cast<int>(count), 0};
  }
  std::optional<std::int64_t> bytesLeft() override {
    if (!size) return std::nullopt;
    return std::max<std::int64_t>(0, *size - static_cast<std::int64_t>(offset_));
  }
  int reads() const { return reads_; }

 private:
  std::string text_;
  std::size_t blockSize_;
  std::size_t offset_ = 0;
  int reads_ = 0;
};
