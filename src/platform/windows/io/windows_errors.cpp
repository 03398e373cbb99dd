#include "platform/windows/io/windows_errors.h"

#include "runtime/error_numbers.h"

namespace {

// A storage quota used up; named in newer Windows headers than MinGW's.
constexpr DWORD kDiskQuotaExceeded = 1295;

struct ErrorPair {
  DWORD windowsError;
  int errorNumber;
};

// Sharing and lock violations refuse as a lock does elsewhere, so the table tries less
// access and a file another program holds can still be viewed. Every code not listed is
// "Path/File access error", as an unlisted error number is.
constexpr ErrorPair kErrorPairs[] = {
    {ERROR_FILE_NOT_FOUND, ENOENT},
    {ERROR_PATH_NOT_FOUND, ENOTDIR},
    {ERROR_INVALID_DRIVE, ENOTDIR},
    {ERROR_BAD_NETPATH, ENOTDIR},
    {ERROR_BAD_NET_NAME, ENOTDIR},
    {ERROR_DIRECTORY, ENOTDIR},
    {ERROR_ACCESS_DENIED, EACCES},
    {ERROR_SHARING_VIOLATION, EBUSY},
    {ERROR_LOCK_VIOLATION, EAGAIN},
    {ERROR_WRITE_PROTECT, EROFS},
    {ERROR_DISK_FULL, ENOSPC},
    {ERROR_HANDLE_DISK_FULL, ENOSPC},
    {kDiskQuotaExceeded, EDQUOT},
    {ERROR_FILE_TOO_LARGE, EFBIG},
    {ERROR_TOO_MANY_OPEN_FILES, EMFILE},
    {ERROR_NOT_READY, ENOMEDIUM},
    {ERROR_UNRECOGNIZED_MEDIA, EMEDIUMTYPE},
    {ERROR_WRONG_DISK, EMEDIUMTYPE},
    {ERROR_CRC, EIO},
    {ERROR_SECTOR_NOT_FOUND, EIO},
    {ERROR_SEEK, EIO},
    {ERROR_READ_FAULT, EIO},
    {ERROR_WRITE_FAULT, kDeviceFaultError},
    {ERROR_GEN_FAILURE, EIO},
    {ERROR_IO_DEVICE, EIO},
    {ERROR_BAD_UNIT, ENODEV},
    {ERROR_DEV_NOT_EXIST, ENODEV},
    {ERROR_DEVICE_NOT_CONNECTED, ENODEV},
    {ERROR_INVALID_HANDLE, EBADF},
    // A pipe whose reader went away, or whose end is closing.
    {ERROR_BROKEN_PIPE, EPIPE},
    {ERROR_NO_DATA, EPIPE},
    {ERROR_NOT_ENOUGH_MEMORY, ENOMEM},
    {ERROR_OUTOFMEMORY, ENOMEM},
};

}  // namespace

int errorNumberOfOpen(DWORD windowsError) {
  for (ErrorPair pair : kErrorPairs) {
    if (pair.windowsError == windowsError) return pair.errorNumber;
  }
  return EINVAL;
}

int errorNumberOfTransfer(DWORD windowsError) {
  return windowsError == ERROR_ACCESS_DENIED ? EBADF : errorNumberOfOpen(windowsError);
}
