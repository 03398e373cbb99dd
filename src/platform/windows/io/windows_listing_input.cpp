#include "platform/windows/io/windows_listing_input.h"

#include "platform/windows/io/windows_errors.h"
#include "platform/windows/io/windows_file_system.h"

WindowsListingInput::~WindowsListingInput() {
  if (ownsHandle_) CloseHandle(handle_);
}

SystemResult WindowsListingInput::open(const char* path) {
  if (path == nullptr) {
    handle_ = GetStdHandle(STD_INPUT_HANDLE);
    return {};
  }
  HANDLE opened = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (opened == INVALID_HANDLE_VALUE) return {-1, errorNumberOfOpen(GetLastError())};
  handle_ = opened;
  ownsHandle_ = true;
  return {handleNumber(opened), 0};
}

SystemResult WindowsListingInput::read(char* buffer, std::size_t size) {
  DWORD count = 0;
  if (ReadFile(handle_, buffer, static_cast<DWORD>(size), &count, nullptr)) {
    return {static_cast<int>(count), 0};
  }
  DWORD error = GetLastError();
  if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return {0, 0};
  return {-1, errorNumberOfTransfer(error)};
}
