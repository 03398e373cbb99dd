#include "surface_data/surface_table.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/io/posix_file_system.h"
#include "support/byte_files.h"
#include "support/temp_directory.h"
#include "surface_data/raised_code.h"

namespace {

using Bytes = std::vector<unsigned char>;

constexpr const char* kFile = "surface.dat";

// Every byte value shows up, so a byte read from the wrong offset does not go unnoticed.
Bytes pattern(std::size_t length) {
  Bytes bytes(length);
  // 37 is odd, so it shares no factor with 256 and any 256 bytes in a row are all different: 11,
  // 48, 85 and so on.
  for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<unsigned char>(i * 37 + 11);
  return bytes;
}

// Listing the directory takes a descriptor of its own, which is counted too. Only the difference
// between two calls means anything.
int openDescriptorCount() {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    ++count;
  }
  return count;
}

// Member order matters: the working directory is set up before any file is touched, and `table` is
// destroyed before the `files` it was built on and before the directory goes.
struct SurfaceTableFile : ::testing::Test {
  TempDirectory directory{TempDirectory::Use::Entered};
  PosixFileSystem files;
  SurfaceTable table{files};
};

TEST_F(SurfaceTableFile, AbsentFileIsCreatedEmptyAndGrowsOnlyByTheWrittenTile) {
  table.open();
  EXPECT_EQ(table.accessLevel(), AccessLevel::ReadWrite);
  ASSERT_TRUE(std::filesystem::is_regular_file(kFile));
  for (int position = 1; position <= kTileCount; ++position) {
    ASSERT_EQ(table.readByte(position), 0);
  }
  EXPECT_EQ(std::filesystem::file_size(kFile), 0u);

  table.writeByte(301, 3);  // tile 300
  Bytes expected(301, 0);
  expected[300] = 3;
  EXPECT_EQ(readFile(kFile), expected);
}

TEST_F(SurfaceTableFile, ShortFileReadsZeroPastItsEndAndGrowsToTheWrittenPosition) {
  const Bytes original = pattern(100);
  writeFile(kFile, original);
  table.open();
  for (int position = 1; position <= 100; ++position) {
    ASSERT_EQ(table.readByte(position), original[position - 1]) << "position " << position;
  }
  for (int position = 101; position <= kTileCount; ++position) {
    ASSERT_EQ(table.readByte(position), 0);
  }
  EXPECT_EQ(readFile(kFile), original);

  table.writeByte(201, 9);  // tile 200
  Bytes expected = original;
  expected.resize(201, 0);
  expected[200] = 9;
  EXPECT_EQ(readFile(kFile), expected);
}

TEST_F(SurfaceTableFile, WritingInsideChangesThatByteOnlyAndLeavesTheTailAlone) {
  const Bytes original = pattern(kTileCount + 856);
  writeFile(kFile, original);
  table.open();
  for (int position = 1; position <= kTileCount; ++position) {
    ASSERT_EQ(table.readByte(position), original[position - 1]) << "position " << position;
  }
  table.writeByte(1, 14);
  table.writeByte(3000, 0);
  table.writeByte(kTileCount, 7);
  table.close();

  Bytes expected = original;
  expected[0] = 14;
  expected[2999] = 0;
  expected[kTileCount - 1] = 7;
  EXPECT_EQ(readFile(kFile), expected);
}

TEST_F(SurfaceTableFile, BytesAboveFourteenReadBackUnchangedAndShowAsNone) {
  const Bytes original = {15, 16, 255};
  writeFile(kFile, original);
  table.open();
  for (int position = 1; position <= 3; ++position) {
    std::uint8_t byte = table.readByte(position);
    EXPECT_EQ(byte, original[position - 1]);
    EXPECT_EQ(labelForByte(byte), "----- ");
  }
  table.close();
  EXPECT_EQ(readFile(kFile), original);
}

TEST_F(SurfaceTableFile, ChangesByAnotherProgramShowAtTheNextRead) {
  writeFile(kFile, {1, 2, 3});
  table.open();
  ASSERT_EQ(table.readByte(2), 2);
  {
    // Opening with both `in` and `out` keeps the contents, where `out` alone would empty the file.
    // The end of the block closes the stream, so the byte has reached the file before the table
    // reads again.
    std::fstream other(kFile, std::ios::in | std::ios::out | std::ios::binary);
    other.seekp(1);
    other.put(static_cast<char>(12));
  }
  EXPECT_EQ(table.readByte(2), 12);
}

TEST_F(SurfaceTableFile, PositionsBelowOneAreBadRecordNumbersAndTouchNothing) {
  const Bytes original = pattern(10);
  writeFile(kFile, original);
  table.open();
  constexpr int kBadRecordNumber = codeOf(ErrorCode::BadRecordNumber);
  // INT_MIN catches a range check made after subtracting 1 from the position, which would
  // overflow.
  for (std::int32_t position : {0, -1, INT_MIN}) {
    SCOPED_TRACE(position);
    EXPECT_EQ(codeRaisedBy([&] { table.readByte(position); }), kBadRecordNumber);
    EXPECT_EQ(codeRaisedBy([&] { table.writeByte(position, 5); }), kBadRecordNumber);
  }
  EXPECT_TRUE(table.isOpen());
  EXPECT_EQ(readFile(kFile), original);
}

TEST_F(SurfaceTableFile, CloseAndTheDestructorGiveTheDescriptorBack) {
  const int before = openDescriptorCount();
  table.open();
  EXPECT_EQ(openDescriptorCount(), before + 1);
  table.close();
  EXPECT_FALSE(table.isOpen());
  EXPECT_EQ(openDescriptorCount(), before);
  table.close();  // closing a closed table is harmless: the failure report closes it again

  {
    SurfaceTable another(files);
    another.open();
    EXPECT_EQ(openDescriptorCount(), before + 1);
  }
  EXPECT_EQ(openDescriptorCount(), before);
}

TEST_F(SurfaceTableFile, DirectoryNamedLikeTheFileIsAnAccessError) {
  // Linux refuses to open a directory for writing but allows it for reading, so falling back to
  // read-only access must not let one through.
  ASSERT_EQ(mkdir(kFile, 0755), 0);
  EXPECT_EQ(codeRaisedBy([&] { table.open(); }), codeOf(ErrorCode::PathFileAccessError));
  EXPECT_FALSE(table.isOpen());
}

// Makes `kFile` a socket; a socket's file stays when its handle is given back.
bool makeSocket() {
  const int socketHandle = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The name takes 12 bytes with its terminator, well within `sun_path`.
  std::strcpy(address.sun_path, kFile);
  const bool bound =
      bind(socketHandle, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  close(socketHandle);
  return bound;
}

TEST_F(SurfaceTableFile, WhatIsNoRegularFileIsAnAccessErrorAndLeavesNoHandleOpen) {
  const struct {
    const char* kind;
    std::function<bool()> make;
  } kinds[] = {
      {"FIFO", [] { return mkfifo(kFile, 0644) == 0; }},
      {"read-only FIFO", [] { return mkfifo(kFile, 0444) == 0; }},
      {"device behind a link", [] { return symlink("/dev/null", kFile) == 0; }},
      {"socket", makeSocket},
  };
  const int before = openDescriptorCount();
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.kind);
    ASSERT_TRUE(kind.make());
    EXPECT_EQ(codeRaisedBy([&] { table.open(); }), codeOf(ErrorCode::PathFileAccessError));
    EXPECT_FALSE(table.isOpen());
    EXPECT_EQ(openDescriptorCount(), before);
    // mkfifo, symlink and bind all fail on a name that exists, so it must be free for the next
    // kind. For the link, this removes the link and not the device.
    std::filesystem::remove(kFile);
  }
}

// A FIFO opened for reading waits for a writer unless asked not to; the child that opens it
// is ended when it has not come back in time, so a waiting open fails the test, not the run.
TEST_F(SurfaceTableFile, OpeningAFifoForReadingOnlyDoesNotWaitForAWriter) {
  ASSERT_EQ(mkfifo(kFile, 0444), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    FileIdentity opened;
    SystemResult result = files.open(kFile, AccessLevel::ReadOnly, opened);
    // `_exit` ends the child without running the destructors or exit handlers inherited from the
    // test process. The answer travels back as the exit status, 0 for a FIFO that was opened and
    // recognised.
    _exit(result.error == 0 && !opened.regular ? 0 : 1);
  }
  int status = 0;
  pid_t ended = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // With WNOHANG, waitpid returns 0 while the child still runs and its process id once it has
  // ended.
  while ((ended = waitpid(child, &status, WNOHANG)) == 0 &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (ended == 0) {
    kill(child, SIGKILL);
    // Collects the killed child, so that no zombie outlives the test.
    waitpid(child, &status, 0);
    FAIL() << "the open waited for a writer";
  }
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the open failed or did not see a FIFO";
}

TEST_F(SurfaceTableFile, AnOpenedFileWaitsAgainAsFilesDoAndIsWhatItsNameStandsFor) {
  writeFile(kFile, {1});
  FileIdentity opened;
  SystemResult result = files.open(kFile, AccessLevel::ReadWrite, opened);
  ASSERT_EQ(result.error, 0);
  EXPECT_TRUE(opened.regular);
  // A failed fcntl returns -1, which has every bit set, so it fails this check as well.
  EXPECT_EQ(fcntl(result.value, F_GETFL) & O_NONBLOCK, 0);
  FileIdentity named;
  EXPECT_EQ(files.identify(kFile, named).error, 0);
  EXPECT_EQ(named, opened);
  files.close(result.value);
}

// Makes a file unwritable for this process while it lives: root passes over permission bits,
// so for root the file is made immutable instead.
class UnwritableFile {
 public:
  explicit UnwritableFile(const char* name) : name_(name) {
    made_ = geteuid() == 0 ? setImmutable(true) : chmod(name, 0444) == 0;
  }
  ~UnwritableFile() {
    // An immutable file cannot be deleted even by root, so the flag must go before the temporary
    // directory is cleaned up. Permission bits need no undoing, since deletion depends on the
    // directory.
    if (made_ && geteuid() == 0) setImmutable(false);
  }
  UnwritableFile(const UnwritableFile&) = delete;
  UnwritableFile& operator=(const UnwritableFile&) = delete;

  bool made() const { return made_; }

 private:
  bool setImmutable(bool on) {
    // Reading access is enough for the flag calls, and it is still granted once the file is
    // immutable, which clearing the flag relies on.
    int descriptor = ::open(name_, O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return false;
    int flags = 0;
    bool done = ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0;
    // The set call replaces all the flags, so the current ones are read first and only this bit
    // changes.
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    done = done && ioctl(descriptor, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(descriptor);
    return done;
  }

  const char* name_;
  bool made_ = false;
};

TEST_F(SurfaceTableFile, UnwritableFileOpensReadOnlyAndRefusesTheFirstWrite) {
  const Bytes original = pattern(20);
  writeFile(kFile, original);
  UnwritableFile unwritable(kFile);
  if (!unwritable.made()) GTEST_SKIP() << "cannot make a file unwritable here";

  table.open();
  EXPECT_EQ(table.accessLevel(), AccessLevel::ReadOnly);
  EXPECT_EQ(table.readByte(20), original[19]);
  // A refused write leaves the table open for reading, unlike a name refused at opening.
  EXPECT_EQ(codeRaisedBy([&] { table.writeByte(20, 1); }), codeOf(ErrorCode::PathFileAccessError));
  EXPECT_TRUE(table.isOpen());
  table.close();
  EXPECT_EQ(readFile(kFile), original);
}

// A viewed table is opened read-only even where it could be written, and a missing one is not
// made, neither at the start nor when the name loses its file.
TEST_F(SurfaceTableFile, AViewedTableIsOnlyReadAndNeverCreated) {
  SurfaceTable viewed(files, TableUse::View);
  EXPECT_EQ(codeRaisedBy([&] { viewed.open(); }), codeOf(ErrorCode::FileNotFound));
  EXPECT_FALSE(std::filesystem::exists(kFile));

  const Bytes original = pattern(20);
  writeFile(kFile, original);
  viewed.open();
  EXPECT_EQ(viewed.accessLevel(), AccessLevel::ReadOnly);
  EXPECT_EQ(viewed.readByte(20), original[19]);
  EXPECT_NE(codeRaisedBy([&] { viewed.writeByte(20, 1); }), 0);
  EXPECT_EQ(readFile(kFile), original);

  std::filesystem::remove(kFile);
  EXPECT_EQ(codeRaisedBy([&] { viewed.followName(); }), codeOf(ErrorCode::FileNotFound));
  EXPECT_FALSE(std::filesystem::exists(kFile));
}

struct ExpectedType {
  std::string_view label;
  char key;
  char helpKey;
  std::string_view helpName;
};

constexpr ExpectedType kExpectedTypes[kSurfaceTypeCount] = {
    {"----- ", '`', '~', "none"},  {"stone ", '1', '1', "stone"},  {"metal ", '2', '2', "metal"},
    {"wood  ", '3', '3', "wood"},  {"flesh ", '4', '4', "flesh"},  {"water ", '5', '5', "water"},
    {"dirt  ", '6', '6', "dirt"},  {"clay  ", '7', '7', "clay"},   {"snow  ", '8', '8', "snow"},
    {"ice   ", '9', '9', "ice"},   {"leaves", '0', '0', "leaves"}, {"cloth ", '-', '-', "cloth"},
    {"plant ", '=', '+', "plant"}, {"goo   ", '[', '{', "goo"},    {"lava  ", ']', '}', "lava"},
};

TEST(SurfaceTypes, EachMaterialHasItsSixCharacterLabelKeyAndHelpKey) {
  for (int number = 0; number < kSurfaceTypeCount; ++number) {
    SCOPED_TRACE(number);
    const SurfaceType& type = kSurfaceTypes[number];
    const ExpectedType& expected = kExpectedTypes[number];
    EXPECT_EQ(type.number, number);
    EXPECT_EQ(type.label.size(), 6u);
    EXPECT_EQ(type.label, expected.label);
    EXPECT_EQ(type.key, expected.key);
    EXPECT_EQ(type.helpKey, expected.helpKey);
    EXPECT_EQ(type.helpName, expected.helpName);
  }
}

TEST(SurfaceTypes, EveryByteAboveFourteenShowsMaterialZerosLabel) {
  // The counter is an int because a `std::uint8_t` would wrap from 255 to 0 and never end the
  // loop. Byte 14 still gives "lava  ", and 15 is the first to give "----- ".
  for (int value = 0; value <= 255; ++value) {
    std::string_view expected = value < kSurfaceTypeCount ? kExpectedTypes[value].label : "----- ";
    EXPECT_EQ(labelForByte(static_cast<std::uint8_t>(value)), expected) << "byte " << value;
  }
}

}  // namespace
