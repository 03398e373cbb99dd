#pragma once

#include "command_line/file_reader.h"

// Reads through open, fstat, pread and close; the file is opened read-only.
class PosixFileReader final : public FileReader {
 public:
  FileHead readHead(const char* name, std::size_t limit) override;
};
