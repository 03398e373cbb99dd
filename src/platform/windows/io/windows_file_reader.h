#pragma once

#include "command_line/file_reader.h"

// Reads through CreateFileA, ReadFile at an offset and CloseHandle; the file is opened for
// reading only, shared with every other use.
class WindowsFileReader final : public FileReader {
 public:
  FileHead readHead(const char* name, std::size_t limit) override;
};
