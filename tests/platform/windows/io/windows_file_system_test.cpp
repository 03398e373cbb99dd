#include "platform/windows/io/windows_file_system.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "runtime/run_error.h"
#include "support/byte_files.h"
#include "surface_data/raised_code.h"
#include "surface_data/surface_table.h"

namespace {

// A fresh directory, entered while the test runs and removed with everything in it.
class EnteredDirectory {
 public:
  EnteredDirectory() {
    path_ = std::filesystem::temp_directory_path() /
            ("surface-test-" + std::to_string(GetCurrentProcessId()) + "-" +
             std::to_string(GetTickCount64()));
    std::filesystem::create_directory(path_);
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }
  ~EnteredDirectory() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
    for (const auto& entry : std::filesystem::directory_iterator(path_, ignored)) {
      SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    std::filesystem::remove_all(path_, ignored);
  }

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

// Makes the file read-only; false when the system lets this process write it even so (Wine
// maps the attribute to the file's permission bits, which bind no root).
bool makeReadOnly(const wchar_t* name) {
  if (!SetFileAttributesW(name, FILE_ATTRIBUTE_READONLY)) return false;
  HANDLE probe = CreateFileW(name, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (probe == INVALID_HANDLE_VALUE) return true;
  CloseHandle(probe);
  return false;
}

#define SKIP_UNLESS_READ_ONLY(name)                                               \
  if (!makeReadOnly(name))                                                        \
  GTEST_SKIP() << "a read-only file can be written here (Wine run as root): the " \
                  "refusal cannot be shown"

class WindowsFileSystemTest : public ::testing::Test {
 protected:
  EnteredDirectory directory_;
  WindowsFileSystem files_;
};

TEST_F(WindowsFileSystemTest, ReadsAndWritesOneByteAtItsOffset) {
  writeFile("surface.dat", std::string("\x01\x02\x03", 3));
  FileIdentity opened;
  SystemResult handle = files_.open("surface.dat", AccessLevel::ReadWrite, opened);
  ASSERT_EQ(handle.error, 0);
  EXPECT_TRUE(opened.regular);

  // A write past the end grows the file with zeros in between; the file pointer plays no part.
  EXPECT_EQ(files_.writeAt(handle.value, 5, 9).value, 1);
  std::uint8_t byte = 0;
  EXPECT_EQ(files_.readAt(handle.value, 1, byte).value, 1);
  EXPECT_EQ(byte, 2);
  EXPECT_EQ(files_.readAt(handle.value, 5, byte).value, 1);
  EXPECT_EQ(byte, 9);
  const SystemResult pastTheEnd = files_.readAt(handle.value, 6, byte);
  EXPECT_EQ(pastTheEnd.value, 0);
  EXPECT_EQ(pastTheEnd.error, 0);
  EXPECT_EQ(files_.close(handle.value).error, 0);
  EXPECT_EQ(readFile("surface.dat"), (std::vector<unsigned char>{1, 2, 3, 0, 0, 9}));
}

TEST_F(WindowsFileSystemTest, TellsFilesApartByIdentity) {
  writeFile("surface.dat", std::string("a"));
  writeFile("other.dat", std::string("b"));
  FileIdentity opened;
  SystemResult handle = files_.open("surface.dat", AccessLevel::ReadOnly, opened);
  ASSERT_EQ(handle.error, 0);
  FileIdentity named;
  ASSERT_EQ(files_.identify("surface.dat", named).error, 0);
  EXPECT_EQ(named, opened);
  ASSERT_EQ(files_.identify("other.dat", named).error, 0);
  EXPECT_NE(named, opened);
  // A directory can be looked at, and is no regular file.
  std::filesystem::create_directory("folder");
  ASSERT_EQ(files_.identify("folder", named).error, 0);
  EXPECT_FALSE(named.regular);
  EXPECT_EQ(files_.identify("missing.dat", named).error, ENOENT);
  files_.close(handle.value);
}

// NUL opens as a device, as /dev/null does elsewhere: no regular file, and read as empty.
TEST_F(WindowsFileSystemTest, TheNulDeviceOpensAsADeviceThatReadsAsEmpty) {
  FileIdentity opened{1, 2, true};
  SystemResult handle = files_.open("NUL", AccessLevel::ReadOnly, opened);
  ASSERT_EQ(handle.error, 0);
  EXPECT_FALSE(opened.regular);
  std::uint8_t byte = 0;
  EXPECT_EQ(files_.readAt(handle.value, 0, byte).value, 0);
  files_.close(handle.value);
}

TEST_F(WindowsFileSystemTest, CreatesAnEmptyFileAndKeepsAnExistingOne) {
  SystemResult created = files_.create("surface.dat");
  ASSERT_EQ(created.error, 0);
  files_.close(created.value);
  EXPECT_TRUE(readFile("surface.dat").empty());
  writeFile("surface.dat", std::string("xyz"));
  created = files_.create("surface.dat");
  ASSERT_EQ(created.error, 0);
  files_.close(created.value);
  EXPECT_EQ(readFile("surface.dat").size(), 3U);
}

// The errors the table tells apart, as the system reports them.
TEST_F(WindowsFileSystemTest, ReportsAMissingFileAMissingFolderAndAWriteWithoutAccess) {
  FileIdentity opened;
  EXPECT_EQ(files_.open("surface.dat", AccessLevel::ReadWrite, opened).error, ENOENT);
  EXPECT_EQ(files_.open("missing\\surface.dat", AccessLevel::ReadWrite, opened).error, ENOTDIR);
  EXPECT_EQ(files_.create("missing\\surface.dat").error, ENOTDIR);

  writeFile("surface.dat", std::string("a"));
  SystemResult readOnly = files_.open("surface.dat", AccessLevel::ReadOnly, opened);
  ASSERT_EQ(readOnly.error, 0);
  EXPECT_EQ(files_.writeAt(readOnly.value, 0, 1).error, EBADF);
  files_.close(readOnly.value);
}

TEST_F(WindowsFileSystemTest, AReadOnlyFileRefusesTheOpenForWriting) {
  writeFile("surface.dat", std::string("a"));
  SKIP_UNLESS_READ_ONLY(L"surface.dat");
  FileIdentity opened;
  EXPECT_EQ(files_.open("surface.dat", AccessLevel::ReadWrite, opened).error, EACCES);
  EXPECT_EQ(files_.open("surface.dat", AccessLevel::WriteOnly, opened).error, EACCES);
  SystemResult readOnly = files_.open("surface.dat", AccessLevel::ReadOnly, opened);
  EXPECT_EQ(readOnly.error, 0);
  files_.close(readOnly.value);
}

// Another program holding the file without sharing it refuses every access, as a lock does.
TEST_F(WindowsFileSystemTest, AFileHeldUnsharedIsASharingRefusal) {
  writeFile("surface.dat", std::string("a"));
  HANDLE held = CreateFileW(L"surface.dat", GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  FileIdentity opened;
  EXPECT_EQ(files_.open("surface.dat", AccessLevel::ReadOnly, opened).error, EBUSY);
  SurfaceTable table(files_);
  EXPECT_EQ(codeRaisedBy([&] { table.open(); }), codeOf(ErrorCode::PermissionDenied))
      << "0: opened a file held unshared";
  CloseHandle(held);
}

// The table over the Windows file system: a read-only file is shown, and a material written
// into it fails as on other systems.
TEST_F(WindowsFileSystemTest, TheTableShowsAReadOnlyFileAndRefusesItsWrite) {
  writeFile("surface.dat", std::string("\x05", 1));
  SKIP_UNLESS_READ_ONLY(L"surface.dat");
  SurfaceTable table(files_);
  table.open();
  EXPECT_EQ(table.readByte(1), 5);
  EXPECT_EQ(codeRaisedBy([&] { table.writeByte(1, 3); }), codeOf(ErrorCode::PathFileAccessError))
      << "0: wrote into a read-only file";
  table.close();
  EXPECT_EQ(readFile("surface.dat"), std::vector<unsigned char>{5});
}

TEST_F(WindowsFileSystemTest, TheTableCreatesTheFileAndWritesItsBytes) {
  SurfaceTable table(files_);
  table.open();
  table.writeByte(3, 14);
  EXPECT_EQ(table.readByte(3), 14);
  EXPECT_EQ(table.readByte(1), 0);
  table.close();
  EXPECT_EQ(readFile("surface.dat"), (std::vector<unsigned char>{0, 0, 14}));
}

}  // namespace
