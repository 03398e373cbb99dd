#pragma once

#include <windows.h>

#include "surface_data/input_file.h"

// One read of `handle` at its file pointer; a pipe whose writer has gone reads as ended.
SystemResult readHandle(HANDLE handle, char* buffer, std::size_t size);

// A file read with ReadFile: one opened by name as the file system opens one, or standard
// input.
class WindowsInputFile final : public InputFile {
 public:
  WindowsInputFile() = default;
  ~WindowsInputFile() override;
  WindowsInputFile(const WindowsInputFile&) = delete;
  WindowsInputFile& operator=(const WindowsInputFile&) = delete;

  SystemResult open(const char* path, FileIdentity& opened) override;
  // A pipe whose writer has gone ends the file as an end of file does.
  SystemResult read(char* buffer, std::size_t size) override;
  std::optional<std::int64_t> bytesLeft() override;

 private:
  HANDLE handle_ = INVALID_HANDLE_VALUE;
  bool ownsHandle_ = false;
};
