#include "platform/windows/io/windows_errors.h"

#include <gtest/gtest.h>

#include "support/case_name.h"
#include "surface_data/file_system.h"
#include "surface_data/raised_code.h"
#include "surface_data/surface_table.h"

namespace {

// A file system on which everything succeeds but the write of a byte, which fails as Windows'
// error `writeError` does.
class FailingWrite final : public FileSystem {
 public:
  explicit FailingWrite(DWORD writeError) : writeError_(writeError) {}

  SystemResult open(const char*, AccessLevel, FileIdentity& opened) override {
    opened = kTheFile;
    return {3, 0};
  }
  SystemResult identify(const char*, FileIdentity& named) override {
    named = kTheFile;
    return {0, 0};
  }
  SystemResult create(const char*) override { return {3, 0}; }
  SystemResult readAt(int, std::int64_t, std::uint8_t& byte) override {
    byte = 0;
    return {1, 0};
  }
  SystemResult writeAt(int, std::int64_t, std::uint8_t) override {
    return {-1, errorNumberOfTransfer(writeError_)};
  }
  SystemResult close(int) override { return {0, 0}; }

 private:
  static constexpr FileIdentity kTheFile = {1, 2, true};
  DWORD writeError_;
};

struct HardwareError {
  const char* name;
  DWORD windowsError;
  ErrorCode code;
};

using enum ErrorCode;

const HardwareError kHardwareErrors[] = {
    {"NotReady", ERROR_NOT_READY, DiskNotReady},
    {"WriteProtected", ERROR_WRITE_PROTECT, PermissionDenied},
    {"UnrecognisedMedium", ERROR_UNRECOGNIZED_MEDIA, DiskMediaError},
    {"WrongDisk", ERROR_WRONG_DISK, DiskMediaError},
    {"NoSuchUnit", ERROR_BAD_UNIT, DeviceUnavailable},
    {"DeviceGone", ERROR_DEV_NOT_EXIST, DeviceUnavailable},
    {"DeviceNotConnected", ERROR_DEVICE_NOT_CONNECTED, DeviceUnavailable},
    {"DataError", ERROR_CRC, DeviceIoError},
    {"SeekError", ERROR_SEEK, DeviceIoError},
    {"SectorNotFound", ERROR_SECTOR_NOT_FOUND, DeviceIoError},
    {"ReadFault", ERROR_READ_FAULT, DeviceIoError},
    {"GeneralFailure", ERROR_GEN_FAILURE, DeviceIoError},
    {"WriteFault", ERROR_WRITE_FAULT, DeviceFault},
};

class WindowsHardwareError : public ::testing::TestWithParam<HardwareError> {};

TEST_P(WindowsHardwareError, EndsAWriteWithItsOwnFailure) {
  FailingWrite files(GetParam().windowsError);
  SurfaceTable table(files);
  table.open();
  EXPECT_EQ(codeRaisedBy([&] { table.writeByte(1, 3); }), codeOf(GetParam().code));
}

INSTANTIATE_TEST_SUITE_P(Table, WindowsHardwareError, ::testing::ValuesIn(kHardwareErrors),
                         OwnName{});

}  // namespace
