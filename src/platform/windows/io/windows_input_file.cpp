#include "platform/windows/io/windows_input_file.h"

#include <algorithm>

#include "platform/windows/io/console_wait.h"
#include "platform/windows/io/windows_errors.h"
#include "platform/windows/io/windows_file_system.h"

WindowsInputFile::~WindowsInputFile() {
  if (ownsHandle_) CloseHandle(handle_);
}

SystemResult WindowsInputFile::open(const char* path, FileIdentity& opened) {
  if (path == nullptr) {
    handle_ = GetStdHandle(STD_INPUT_HANDLE);
    return {};
  }
  SystemResult result = WindowsFileSystem().open(path, AccessLevel::ReadOnly, opened);
  if (result.error != 0) return result;
  handle_ = handleOf(result.value);
  ownsHandle_ = true;
  return result;
}

// The handle's own file pointer carries the reads on: the file is read once, from its start.
SystemResult WindowsInputFile::read(char* buffer, std::size_t size) {
  return readHandle(handle_, buffer, size);
}

std::optional<std::int64_t> WindowsInputFile::bytesLeft() {
  if (GetFileType(handle_) != FILE_TYPE_DISK) return std::nullopt;
  LARGE_INTEGER size{};
  LARGE_INTEGER position{};
  if (!GetFileSizeEx(handle_, &size) ||
      !SetFilePointerEx(handle_, LARGE_INTEGER{}, &position, FILE_CURRENT)) {
    return std::nullopt;
  }
  return std::max<std::int64_t>(0, size.QuadPart - position.QuadPart);
}

SystemResult readHandle(HANDLE handle, char* buffer, std::size_t size) {
  DWORD count = 0;
  const BOOL done = ReadFile(handle, buffer, static_cast<DWORD>(size), &count, nullptr);
  console_wait::endOnConsoleEnding();
  if (done) return {static_cast<int>(count), 0};
  const DWORD error = GetLastError();
  if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return {0, 0};
  return {-1, errorNumberOfTransfer(error)};
}
