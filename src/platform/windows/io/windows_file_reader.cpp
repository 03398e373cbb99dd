#include "platform/windows/io/windows_file_reader.h"

#include <windows.h>

#include "platform/windows/io/windows_errors.h"

namespace {

// Fills `bytes` from offset 0 until it holds `limit` bytes or the file ends; the error
// number of a failed read, else 0.
int readUpTo(HANDLE file, std::vector<std::uint8_t>& bytes, std::size_t limit) {
  bytes.resize(limit);
  std::size_t filled = 0;
  while (filled < limit) {
    OVERLAPPED position{};
    position.Offset = static_cast<DWORD>(filled);
    DWORD count = 0;
    const DWORD wanted = static_cast<DWORD>(limit - filled);
    if (!ReadFile(file, bytes.data() + filled, wanted, &count, &position)) {
      DWORD error = GetLastError();
      if (error == ERROR_HANDLE_EOF || error == ERROR_BROKEN_PIPE) break;
      bytes.resize(filled);
      return errorNumberOfTransfer(error);
    }
    if (count == 0) break;
    filled += count;
  }
  bytes.resize(filled);
  return 0;
}

}  // namespace

FileHead WindowsFileReader::readHead(const char* name, std::size_t limit) {
  FileHead head;
  HANDLE file = CreateFileA(name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    head.failure = {"open", name, -1, errorNumberOfOpen(GetLastError())};
    return head;
  }
  if (int error = readUpTo(file, head.bytes, limit); error != 0) {
    head.failure = {"read", name, -1, error};
  }
  // A device or a pipe has no length of its own: what was read stands for it.
  LARGE_INTEGER size{};
  const bool disk = GetFileType(file) == FILE_TYPE_DISK && GetFileSizeEx(file, &size);
  head.length = disk ? size.QuadPart : static_cast<std::int64_t>(head.bytes.size());
  CloseHandle(file);
  return head;
}
