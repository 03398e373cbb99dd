#pragma once

#include "surface_data/input_file.h"

// A file read with read(2) once the wait finds it readable: one opened by name as the file
// system opens one, or standard input.
class PosixInputFile final : public InputFile {
 public:
  PosixInputFile() = default;
  ~PosixInputFile() override;
  PosixInputFile(const PosixInputFile&) = delete;
  PosixInputFile& operator=(const PosixInputFile&) = delete;

  SystemResult open(const char* path, FileIdentity& opened) override;
  SystemResult read(char* buffer, std::size_t size) override;
  std::optional<std::int64_t> bytesLeft() override;

 private:
  int descriptor_ = -1;
  bool ownsDescriptor_ = false;
};
