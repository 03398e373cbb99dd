#include "surface_data/surface_table.h"

#include <utility>

#include "runtime/error_numbers.h"
#include "runtime/run_error.h"
#include "surface_data/file_system.h"

const std::array<SurfaceType, kSurfaceTypeCount> kSurfaceTypes = {{
    {0, "----- ", '`', '~', "none"},
    {1, "stone ", '1', '1', "stone"},
    {2, "metal ", '2', '2', "metal"},
    {3, "wood  ", '3', '3', "wood"},
    {4, "flesh ", '4', '4', "flesh"},
    {5, "water ", '5', '5', "water"},
    {6, "dirt  ", '6', '6', "dirt"},
    {7, "clay  ", '7', '7', "clay"},
    {8, "snow  ", '8', '8', "snow"},
    {9, "ice   ", '9', '9', "ice"},
    {10, "leaves", '0', '0', "leaves"},
    {11, "cloth ", '-', '-', "cloth"},
    {12, "plant ", '=', '+', "plant"},
    {13, "goo   ", '[', '{', "goo"},
    {14, "lava  ", ']', '}', "lava"},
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
// - ESPIPE: the file cannot be read or written at a position.
// - ENOSPC, EDQUOT and EMLINK on creation: no room in the directory for a new entry.
// - EFBIG on a write: a size limit (RLIMIT_FSIZE) leaves no room, as a full medium does.
// - EMFILE, ENFILE: the process or the system has no handle left.
// - ENOMEDIUM, EMEDIUMTYPE: a removable drive without its medium, or with one it cannot read.
// - kDeviceFaultError: the device reports a write fault (Windows says so; POSIX has EIO).
// - ENXIO, ENODEV from an open come only from what is no regular file (a socket, a device
//   without its driver, a FIFO opened for writing with no reader), which the table refuses as
//   it refuses any such file it did open; from a read or a write they mean the device is gone.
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
    {EFBIG, false, PathFileAccessError, PathFileAccessError, DiskFull},
    {EDQUOT, false, PathFileAccessError, TooManyFiles, DiskFull},
    {EMLINK, false, PathFileAccessError, TooManyFiles, PathFileAccessError},
    {EMFILE, false, TooManyFiles, TooManyFiles, TooManyFiles},
    {ENFILE, false, TooManyFiles, TooManyFiles, TooManyFiles},
    {EIO, false, DeviceIoError, DeviceIoError, DeviceIoError},
    {ENOMEDIUM, false, DiskNotReady, DiskNotReady, DiskNotReady},
    {EMEDIUMTYPE, false, DiskMediaError, DiskMediaError, DiskMediaError},
    {kDeviceFaultError, false, DeviceFault, DeviceFault, DeviceFault},
    {ENXIO, false, PathFileAccessError, DeviceUnavailable, DeviceUnavailable},
    {ENODEV, false, PathFileAccessError, DeviceUnavailable, DeviceUnavailable},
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

SystemCause causeOf(const char* operation, const SystemResult& result, std::int32_t tile = -1) {
  return {operation, kFileName, tile, result.error};
}

}  // namespace

SurfaceTable::SurfaceTable(FileSystem& files, TableUse use) : files_(files), use_(use) {}

SurfaceTable::~SurfaceTable() {
  if (isOpen()) files_.close(handle_);
}

void SurfaceTable::open() {
  FileIdentity opened;
  const bool viewed = use_ == TableUse::View;
  SystemResult result = viewed ? files_.open(kFileName, AccessLevel::ReadOnly, opened)
                               : openOrCreate(opened);
  AccessLevel granted = viewed ? AccessLevel::ReadOnly : AccessLevel::ReadWrite;
  readRefusal_ = 0;
  writeRefusal_ = 0;
  for (AccessLevel lessAccess : {AccessLevel::WriteOnly, AccessLevel::ReadOnly}) {
    if (viewed || !isRefusal(result)) break;
    (lessAccess == AccessLevel::WriteOnly ? readRefusal_ : writeRefusal_) = result.error;
    granted = lessAccess;
    result = files_.open(kFileName, lessAccess, opened);
  }
  if (result.error != 0) throw RunError(meaningOf(result.error).onOpen, causeOf("open", result));
  if (!opened.regular) {
    // A FIFO, a device or a socket holds no bytes at positions to edit.
    files_.close(result.value);
    throw RunError(ErrorCode::PathFileAccessError,
                   {"open", kFileName, -1, 0, "not a regular file"});
  }
  handle_ = result.value;
  identity_ = opened;
  access_ = granted;
}

// The read-write open, after creating the file when it is missing.
SystemResult SurfaceTable::openOrCreate(FileIdentity& opened) {
  SystemResult result = files_.open(kFileName, AccessLevel::ReadWrite, opened);
  if (result.error != ENOENT) return result;
  SystemResult created = files_.create(kFileName);
  if (created.error != 0) {
    throw RunError(meaningOf(created.error).onCreate, causeOf("create", created));
  }
  SystemResult closed = files_.close(created.value);
  if (closed.error != 0) {
    throw RunError(meaningOf(closed.error).onTransfer, causeOf("close", closed));
  }
  return files_.open(kFileName, AccessLevel::ReadWrite, opened);
}

void SurfaceTable::followName() { reopenWhenRenamed(); }

// True when the name stood for another file, or for none, and the table was reopened. A
// look-up that fails for another reason than a missing name fails as an open would.
bool SurfaceTable::reopenWhenRenamed() {
  FileIdentity named;
  SystemResult looked = files_.identify(kFileName, named);
  if (looked.error == 0 && named == identity_) return false;
  if (looked.error != 0 && looked.error != ENOENT) {
    throw RunError(meaningOf(looked.error).onOpen, causeOf("look up", looked));
  }
  close();
  open();
  ++reopenings_;
  return true;
}

std::uint8_t SurfaceTable::readByte(std::int32_t position) {
  if (position < 1) throw RunError(ErrorCode::BadRecordNumber);
  std::uint8_t byte = 0;
  SystemResult read = files_.readAt(handle_, offsetOf(position), byte);
  if (read.error != 0) {
    // A table the system would open for writing only fails its read for the reason it gave
    // when it refused the read-write open, not for the handle's mode.
    if (read.error == EBADF && access_ == AccessLevel::WriteOnly && readRefusal_ != 0) {
      read.error = readRefusal_;
    }
    throw RunError(meaningOf(read.error).onTransfer, causeOf("read", read, position - 1));
  }
  return read.value == 1 ? byte : 0;
}

// The name is looked at after the write rather than before, so that a rename landing between
// a look and the write is caught too, with one look-up a write; the byte is then written again
// into the file that took the name (the file renamed away keeps it as well).
void SurfaceTable::writeByte(std::int32_t position, std::uint8_t value) {
  if (position < 1) throw RunError(ErrorCode::BadRecordNumber);
  do {
    writeIntoHandle(position, value);
  } while (reopenWhenRenamed());
}

void SurfaceTable::writeIntoHandle(std::int32_t position, std::uint8_t value) {
  SystemResult written = files_.writeAt(handle_, offsetOf(position), value);
  if (written.error == 0 && written.value == 1) return;
  // Nothing written means no room left; the file is given back before the failure is raised,
  // and the write's failure is the one reported even if that close fails too.
  // A table the system would not open for writing refuses the write for the reason it gave
  // then: a write-protected medium or a lock is "Permission denied", a file mode is not.
  int error = written.error == EBADF && writeRefusal_ != 0 ? writeRefusal_ : written.error;
  ErrorCode failure = error != 0 ? meaningOf(error).onTransfer : ErrorCode::DiskFull;
  if (failure == ErrorCode::DiskFull) files_.close(std::exchange(handle_, -1));
  throw RunError(failure, {"write", kFileName, position - 1, error});
}

void SurfaceTable::close() {
  if (!isOpen()) return;
  SystemResult closed = files_.close(std::exchange(handle_, -1));
  if (closed.error != 0) {
    throw RunError(meaningOf(closed.error).onTransfer, causeOf("close", closed));
  }
}
