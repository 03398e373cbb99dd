#include "surface_data/surface_table.h"

#include <cerrno>
#include <utility>

#include "runtime/run_error.h"
#include "surface_data/file_system.h"

const std::array<SurfaceType, kSurfaceTypeCount> kSurfaceTypes = {{
    {0, "----- ", '`', "[~]", "none"},
    {1, "stone ", '1', "[1]", "stone"},
    {2, "metal ", '2', "[2]", "metal"},
    {3, "wood  ", '3', "[3]", "wood"},
    {4, "flesh ", '4', "[4]", "flesh"},
    {5, "water ", '5', "[5]", "water"},
    {6, "dirt  ", '6', "[6]", "dirt"},
    {7, "clay  ", '7', "[7]", "clay"},
    {8, "snow  ", '8', "[8]", "snow"},
    {9, "ice   ", '9', "[9]", "ice"},
    {10, "leaves", '0', "[0]", "leaves"},
    {11, "cloth ", '-', "[-]", "cloth"},
    {12, "plant ", '=', "[+]", "plant"},
    {13, "goo   ", '[', "[{]", "goo"},
    {14, "lava  ", ']', "[}]", "lava"},
}};

std::string_view labelForByte(std::uint8_t value) {
  return kSurfaceTypes[value < kSurfaceTypeCount ? value : 0].label;
}

namespace {

constexpr const char* kFileName = "surface.dat";

// What a failed system call means for the table, by its error number and the kind of call
// that reported it. An error number that is not listed is 75 "Path/File access error" for
// every kind of call.
//
// - `refusal`: the open is tried again with less access (read-write, write-only, read-only);
//   when read-only is refused too, the last refusal's `onOpen` code is raised. Locks and
//   sharing (EAGAIN, ETXTBSY, EBUSY) and a read-only file system refuse as permissions do,
//   so a running program's image or a file on a read-only mount can still be viewed.
// - ENOENT: "surface.dat" has no directory part, so from the first open it means the file is
//   missing and the table creates it; from any later open the file vanished (53). From the
//   creation it means the current directory itself is gone (76).
// - EISDIR: a directory named "surface.dat" refuses the read-write open with EISDIR before
//   any permission check, so the fallback never reaches a directory; were one put there in
//   between, its first read would fail with EISDIR, which is 75 as well.
// - EBADF: a write on a table opened read-only, or a read on one opened write-only (75).
// - ESPIPE: the file cannot be read or written at a position (a pipe named "surface.dat").
// - ENOSPC, EDQUOT and EMLINK on creation: no room in the directory for a new entry.
// - ENOMEDIUM, EMEDIUMTYPE: a removable drive without its medium, or with one it cannot read.
// - EFBIG: a write beyond the largest file the process may make (its file size limit).
struct ErrorMeaning {
  int errorNumber;
  bool refusal;
  ErrorCode onOpen;
  ErrorCode onCreate;
  ErrorCode onTransfer;  // a read, a write or a close
};

using enum ErrorCode;

constexpr ErrorMeaning kErrorMeanings[] = {
    {EACCES, true, PathFileAccessError, PathFileAccessError, PathFileAccessError},
    {EPERM, true, PathFileAccessError, PathFileAccessError, PathFileAccessError},
    {EAGAIN, true, PermissionDenied, PermissionDenied, PermissionDenied},
    {EWOULDBLOCK, true, PermissionDenied, PermissionDenied, PermissionDenied},
    {ETXTBSY, true, PermissionDenied, PermissionDenied, PermissionDenied},
    {EBUSY, true, PermissionDenied, PermissionDenied, PermissionDenied},
    {EROFS, true, PermissionDenied, PermissionDenied, PermissionDenied},
    {ENOENT, false, FileNotFound, PathNotFound, PathFileAccessError},
    {ENOTDIR, false, PathNotFound, PathNotFound, PathFileAccessError},
    {ENOSPC, false, PathFileAccessError, TooManyFiles, DiskFull},
    {EDQUOT, false, PathFileAccessError, TooManyFiles, DiskFull},
    {EFBIG, false, PathFileAccessError, PathFileAccessError, DiskFull},
    {EMLINK, false, PathFileAccessError, TooManyFiles, PathFileAccessError},
    {EIO, false, DeviceIoError, DeviceIoError, DeviceIoError},
    {ENOMEDIUM, false, DiskNotReady, DiskNotReady, DiskNotReady},
    {EMEDIUMTYPE, false, DiskMediaError, DiskMediaError, DiskMediaError},
    {ENXIO, false, DeviceUnavailable, DeviceUnavailable, DeviceUnavailable},
    {ENODEV, false, DeviceUnavailable, DeviceUnavailable, DeviceUnavailable},
    {ESPIPE, false, PathFileAccessError, PathFileAccessError, BadRecordNumber},
};

constexpr ErrorMeaning kOtherError = {0, false, PathFileAccessError, PathFileAccessError,
                                      PathFileAccessError};

const ErrorMeaning& meaningOf(int errorNumber) {
  for (const ErrorMeaning& meaning : kErrorMeanings) {
    if (meaning.errorNumber == errorNumber) return meaning;
  }
  return kOtherError;
}

bool isRefusal(const SystemResult& result) {
  return result.error != 0 && meaningOf(result.error).refusal;
}

std::int64_t offsetOf(std::int32_t position) { return std::int64_t{position} - 1; }

}  // namespace

SurfaceTable::SurfaceTable(FileSystem& files) : files_(files) {}

SurfaceTable::~SurfaceTable() {
  if (isOpen()) files_.close(handle_);
}

void SurfaceTable::open() {
  SystemResult opened = files_.open(kFileName, AccessLevel::ReadWrite);
  if (opened.error == ENOENT) {
    SystemResult created = files_.create(kFileName);
    if (created.error != 0) throw RunError(meaningOf(created.error).onCreate);
    SystemResult closed = files_.close(created.value);
    if (closed.error != 0) throw RunError(meaningOf(closed.error).onTransfer);
    opened = files_.open(kFileName, AccessLevel::ReadWrite);
  }
  AccessLevel granted = AccessLevel::ReadWrite;
  writeRefusal_ = 0;
  for (AccessLevel lessAccess : {AccessLevel::WriteOnly, AccessLevel::ReadOnly}) {
    if (!isRefusal(opened)) break;
    if (lessAccess == AccessLevel::ReadOnly) writeRefusal_ = opened.error;
    granted = lessAccess;
    opened = files_.open(kFileName, lessAccess);
  }
  if (opened.error != 0) throw RunError(meaningOf(opened.error).onOpen);
  handle_ = opened.value;
  access_ = granted;
}

std::uint8_t SurfaceTable::readByte(std::int32_t position) {
  if (position < 1) throw RunError(ErrorCode::BadRecordNumber);
  std::uint8_t byte = 0;
  SystemResult read = files_.readAt(handle_, offsetOf(position), byte);
  if (read.error != 0) throw RunError(meaningOf(read.error).onTransfer);
  return read.value == 1 ? byte : 0;
}

void SurfaceTable::writeByte(std::int32_t position, std::uint8_t value) {
  if (position < 1) throw RunError(ErrorCode::BadRecordNumber);
  SystemResult written = files_.writeAt(handle_, offsetOf(position), value);
  if (written.error == 0 && written.value == 1) return;
  // Nothing written means no room left; the file is given back before the failure is raised,
  // and the write's failure is the one reported even if that close fails too.
  // A table the system would not open for writing refuses the write for the reason it gave
  // then: a write-protected medium or a lock is "Permission denied", a file mode is not.
  int error = written.error == EBADF && writeRefusal_ != 0 ? writeRefusal_ : written.error;
  ErrorCode failure = error != 0 ? meaningOf(error).onTransfer : ErrorCode::DiskFull;
  if (failure == ErrorCode::DiskFull) files_.close(std::exchange(handle_, -1));
  throw RunError(failure);
}

void SurfaceTable::close() {
  if (!isOpen()) return;
  SystemResult closed = files_.close(std::exchange(handle_, -1));
  if (closed.error != 0) throw RunError(meaningOf(closed.error).onTransfer);
}
