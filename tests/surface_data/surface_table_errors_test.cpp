#include <cerrno>
#include <climits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/error_numbers.h"
#include "support/case_name.h"
#include "surface_data/file_system.h"
#include "surface_data/raised_code.h"
#include "surface_data/surface_table.h"

namespace {

enum class Call { OpenReadWrite, OpenWriteOnly, OpenReadOnly, Create, Stat, Read, Write, Close };

// The names follow the order of the enumerators in Call, which index them; a new enumerator needs
// its name at the same place.
const char* nameOf(Call call) {
  constexpr const char* kNames[] = {"rw", "wo", "ro", "create", "stat", "read", "write", "close"};
  return kNames[static_cast<int>(call)];
}

// errorNumber must not be 0, since plannedError returns 0 for a call that succeeds.
struct PlannedFailure {
  Call call;
  int errorNumber;
};

// A file system that logs every call and fails those it was told to, each planned failure
// once, in the order planned for its kind of call.
class ScriptedFileSystem final : public FileSystem {
 public:
  static constexpr int kHandle = 7;
  static constexpr FileIdentity kTheFile = {1, 2, true};  // the name never changes hands

  explicit ScriptedFileSystem(std::vector<PlannedFailure> failures) : failures_(failures) {}

  std::string calls;
  // Raised by each successful open or create and lowered by each close, so a leaked handle leaves
  // it above 0 and a double close takes it below.
  int openHandles = 0;
  std::int64_t lastOffset = -1;
  std::uint8_t storedByte = 0x5A;  // what a read puts into its buffer
  int bytesMoved = 1;              // what a read or a write that does not fail reports

  SystemResult open(const char* name, AccessLevel access, FileIdentity& identity) override {
    EXPECT_STREQ(name, "surface.dat");
    // Indexed by the access level, so the order must match AccessLevel: read-write, write-only,
    // read-only.
    constexpr Call kSucceeds[] = {Call::OpenReadWrite, Call::OpenWriteOnly, Call::OpenReadOnly};
    identity = kTheFile;
    return opened(plannedError(kSucceeds[static_cast<int>(access)]));
  }
  SystemResult identify(const char* name, FileIdentity& identity) override {
    EXPECT_STREQ(name, "surface.dat");
    identity = kTheFile;
    int error = plannedError(Call::Stat);
    return {error != 0 ? -1 : 0, error};
  }
  SystemResult create(const char* name) override {
    EXPECT_STREQ(name, "surface.dat");
    // A successful create hands out an open handle too, so the table has to close it before it
    // opens the file again by name.
    return opened(plannedError(Call::Create));
  }
  SystemResult readAt(int handle, std::int64_t offset, std::uint8_t& byte) override {
    EXPECT_EQ(handle, kHandle);
    lastOffset = offset;
    // The buffer is filled even when the read fails or reports no bytes, so a table that returns
    // it without looking at the result gives itself away.
    byte = storedByte;
    return transferred(plannedError(Call::Read));
  }
  SystemResult writeAt(int handle, std::int64_t offset, std::uint8_t byte) override {
    EXPECT_EQ(handle, kHandle);
    lastOffset = offset;
    storedByte = byte;
    return transferred(plannedError(Call::Write));
  }
  SystemResult close(int handle) override {
    EXPECT_EQ(handle, kHandle);
    --openHandles;  // given back whether or not the close reports an error
    int error = plannedError(Call::Close);
    return {error != 0 ? -1 : 0, error};
  }

 private:
  // Logs the call first, so failed calls appear in the log as well. It then uses up the first plan
  // for this kind of call and passes over the others, so order matters only within one kind. With
  // ENOENT and then EACCES planned for OpenReadWrite, the first such open gets ENOENT, the second
  // EACCES, and a third would succeed.
  int plannedError(Call call) {
    calls += calls.empty() ? "" : " ";
    calls += nameOf(call);
    for (auto planned = failures_.begin(); planned != failures_.end(); ++planned) {
      if (planned->call != call) continue;
      int error = planned->errorNumber;
      // Erasing invalidates the iterator, so the error number is copied before and the loop is
      // left right after.
      failures_.erase(planned);
      return error;
    }
    return 0;
  }
  SystemResult opened(int error) {
    if (error != 0) return {-1, error};
    ++openHandles;
    return {kHandle, 0};
  }
  // With bytesMoved at 0 and no error planned, this is the end of the file for a read and a short
  // write for a write.
  SystemResult transferred(int error) { return {error != 0 ? -1 : bytesMoved, error}; }

  std::vector<PlannedFailure> failures_;
};

// --- Opening -------------------------------------------------------------------------------

struct OpenCase {
  // Becomes the last part of the test's name through OwnName, so it must be unique in its table
  // and made of characters a test name can hold.
  const char* name;
  std::vector<PlannedFailure> failures;
  std::optional<ErrorCode> raised;  // none: the open succeeds with `granted`
  // Compared only when the open succeeds; a case that raises does not check it.
  AccessLevel granted;
  const char* calls;
};

// GoogleTest finds this overload by the argument's type and prints the case's name instead of the
// raw bytes of the struct.
void PrintTo(const OpenCase& c, std::ostream* out) { *out << c.name; }

using enum Call;
using enum AccessLevel;
using enum ErrorCode;
// Converts to an empty optional, so a row of the table can say that nothing is raised.
constexpr std::nullopt_t kSucceeds = std::nullopt;

const OpenCase kOpenCases[] = {
    {"ExistingFile", {}, kSucceeds, ReadWrite, "rw"},
    {"MissingFileIsCreated", {{OpenReadWrite, ENOENT}}, kSucceeds, ReadWrite, "rw create close rw"},
    {"CreatedFileVanishes",
     {{OpenReadWrite, ENOENT}, {OpenReadWrite, ENOENT}},
     FileNotFound,
     ReadWrite,
     "rw create close rw"},
    {"CreatedFileRefusesReadWrite",
     {{OpenReadWrite, ENOENT}, {OpenReadWrite, EACCES}},
     kSucceeds,
     WriteOnly,
     "rw create close rw wo"},
    {"MissingDirectoryPart", {{OpenReadWrite, ENOTDIR}}, PathNotFound, ReadWrite, "rw"},
    {"CurrentDirectoryGone",
     {{OpenReadWrite, ENOENT}, {Create, ENOENT}},
     PathNotFound,
     ReadWrite,
     "rw create"},
    {"NoRoomForAnEntry",
     {{OpenReadWrite, ENOENT}, {Create, ENOSPC}},
     TooManyFiles,
     ReadWrite,
     "rw create"},
    {"NoEntriesLeftInQuota",
     {{OpenReadWrite, ENOENT}, {Create, EDQUOT}},
     TooManyFiles,
     ReadWrite,
     "rw create"},
    {"DirectoryHasTooManyLinks",
     {{OpenReadWrite, ENOENT}, {Create, EMLINK}},
     TooManyFiles,
     ReadWrite,
     "rw create"},
    {"CreationNotPermitted",
     {{OpenReadWrite, ENOENT}, {Create, EACCES}},
     PathFileAccessError,
     ReadWrite,
     "rw create"},
    {"CreationOnReadOnlyMedium",
     {{OpenReadWrite, ENOENT}, {Create, EROFS}},
     PermissionDenied,
     ReadWrite,
     "rw create"},
    {"CreationDeviceError",
     {{OpenReadWrite, ENOENT}, {Create, EIO}},
     DeviceIoError,
     ReadWrite,
     "rw create"},
    {"ClosingTheCreatedFileFails",
     {{OpenReadWrite, ENOENT}, {Close, EIO}},
     DeviceIoError,
     ReadWrite,
     "rw create close"},
    {"ReadWriteRefused", {{OpenReadWrite, EACCES}}, kSucceeds, WriteOnly, "rw wo"},
    {"WriteOnlyRefusedToo",
     {{OpenReadWrite, EPERM}, {OpenWriteOnly, EPERM}},
     kSucceeds,
     ReadOnly,
     "rw wo ro"},
    {"EveryAccessRefused",
     {{OpenReadWrite, EACCES}, {OpenWriteOnly, EACCES}, {OpenReadOnly, EACCES}},
     PathFileAccessError,
     ReadOnly,
     "rw wo ro"},
    {"LockedThroughout",
     {{OpenReadWrite, EAGAIN}, {OpenWriteOnly, EAGAIN}, {OpenReadOnly, EAGAIN}},
     PermissionDenied,
     ReadOnly,
     "rw wo ro"},
    {"BusyAtTheLastAttempt",
     {{OpenReadWrite, EACCES}, {OpenWriteOnly, EACCES}, {OpenReadOnly, EBUSY}},
     PermissionDenied,
     ReadOnly,
     "rw wo ro"},
    {"PermissionAtTheLastAttempt",
     {{OpenReadWrite, ETXTBSY}, {OpenWriteOnly, ETXTBSY}, {OpenReadOnly, EACCES}},
     PathFileAccessError,
     ReadOnly,
     "rw wo ro"},
    {"RunningProgramImage",
     {{OpenReadWrite, ETXTBSY}, {OpenWriteOnly, ETXTBSY}},
     kSucceeds,
     ReadOnly,
     "rw wo ro"},
    {"ReadOnlyFileSystem",
     {{OpenReadWrite, EROFS}, {OpenWriteOnly, EROFS}},
     kSucceeds,
     ReadOnly,
     "rw wo ro"},
    {"ReadOnlyFileSystemRefusesReading",
     {{OpenReadWrite, EROFS}, {OpenWriteOnly, EROFS}, {OpenReadOnly, EROFS}},
     PermissionDenied,
     ReadOnly,
     "rw wo ro"},
    {"VanishesDuringTheFallback",
     {{OpenReadWrite, EACCES}, {OpenWriteOnly, ENOENT}},
     FileNotFound,
     WriteOnly,
     "rw wo"},
    {"TooManyFilesOfTheProcess", {{OpenReadWrite, EMFILE}}, TooManyFiles, ReadWrite, "rw"},
    {"TooManyFilesOfTheSystem", {{OpenReadWrite, ENFILE}}, TooManyFiles, ReadWrite, "rw"},
    {"NoHandleLeftForTheCreation",
     {{OpenReadWrite, ENOENT}, {Create, EMFILE}},
     TooManyFiles,
     ReadWrite,
     "rw create"},
    {"Directory", {{OpenReadWrite, EISDIR}}, PathFileAccessError, ReadWrite, "rw"},
    {"DeviceError", {{OpenReadWrite, EIO}}, DeviceIoError, ReadWrite, "rw"},
    {"NoMediumInTheDrive", {{OpenReadWrite, ENOMEDIUM}}, DiskNotReady, ReadWrite, "rw"},
    {"UnreadableMedium", {{OpenReadWrite, EMEDIUMTYPE}}, DiskMediaError, ReadWrite, "rw"},
    // A socket, a device without its driver: no regular file, refused as such.
    {"NoSuchDevice", {{OpenReadWrite, ENXIO}}, PathFileAccessError, ReadWrite, "rw"},
    {"DeviceNotThere", {{OpenReadWrite, ENODEV}}, PathFileAccessError, ReadWrite, "rw"},
    {"FifoWithoutReaderAfterReadWriteRefused",
     {{OpenReadWrite, EACCES}, {OpenWriteOnly, ENXIO}},
     PathFileAccessError,
     WriteOnly,
     "rw wo"},
    {"UnlistedError", {{OpenReadWrite, ELOOP}}, PathFileAccessError, ReadWrite, "rw"},
};

struct OpenFailures : ::testing::TestWithParam<OpenCase> {};

TEST_P(OpenFailures, MapOntoTheirCodeAfterTheExpectedCalls) {
  const OpenCase& openCase = GetParam();
  // The failures are copied into the file system, so using them up leaves the shared case
  // untouched. It is declared before the table because the table's destructor may still close
  // through it.
  ScriptedFileSystem files(openCase.failures);
  SurfaceTable table(files);
  int raised = codeRaisedBy([&] { table.open(); });

  // For a successful open the log must end with the open that was granted; after a failure it
  // shows that no further attempt was made.
  EXPECT_EQ(files.calls, openCase.calls);
  if (openCase.raised) {
    EXPECT_EQ(raised, codeOf(*openCase.raised));
    EXPECT_FALSE(table.isOpen());
  } else {
    EXPECT_EQ(raised, 0);
    EXPECT_TRUE(table.isOpen());
    EXPECT_EQ(table.accessLevel(), openCase.granted);
  }
  // A failed open must leave no handle behind, not even the one from a create whose close reported
  // an error.
  EXPECT_EQ(files.openHandles, table.isOpen() ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(SurfaceTable, OpenFailures, ::testing::ValuesIn(kOpenCases), OwnName());

// --- Reading, writing and closing an open table -------------------------------------------------

enum class Operation { Read, Write, Close };

// One operation on a table that has been opened. The failures may include some for the open
// itself, which put the table into a fallback access level first.
struct TransferCase {
  const char* name;
  Operation operation;
  std::vector<PlannedFailure> failures;
  ErrorCode raised;
  // Whether the table is still open after the failure; false goes with exactly one close in the
  // log.
  bool staysOpen;
  const char* calls;
  int bytesMoved = 1;  // by a read or write that does not fail
};

void PrintTo(const TransferCase& c, std::ostream* out) { *out << c.name; }

const TransferCase kTransferCases[] = {
    {"ReadOnWriteOnlyTable",
     Operation::Read,
     {{Read, EBADF}},
     PathFileAccessError,
     true,
     "rw read"},
    {"ReadDeviceError", Operation::Read, {{Read, EIO}}, DeviceIoError, true, "rw read"},
    {"ReadLocked", Operation::Read, {{Read, EAGAIN}}, PermissionDenied, true, "rw read"},
    {"ReadNotAtAPosition", Operation::Read, {{Read, ESPIPE}}, BadRecordNumber, true, "rw read"},
    {"ReadDeviceGone", Operation::Read, {{Read, ENXIO}}, DeviceUnavailable, true, "rw read"},
    {"ReadMediumRemoved", Operation::Read, {{Read, ENOMEDIUM}}, DiskNotReady, true, "rw read"},
    {"ReadUnlistedError", Operation::Read, {{Read, EINVAL}}, PathFileAccessError, true, "rw read"},
    {"WriteOnReadOnlyTable",
     Operation::Write,
     {{Write, EBADF}},
     PathFileAccessError,
     true,
     "rw write"},
    {"WriteOnReadOnlyMedium",
     Operation::Write,
     {{Write, EROFS}},
     PermissionDenied,
     true,
     "rw write"},
    {"WriteOnTableOpenedReadOnlyForItsMode",
     Operation::Write,
     {{OpenReadWrite, EACCES}, {OpenWriteOnly, EACCES}, {Write, EBADF}},
     PathFileAccessError,
     true,
     "rw wo ro write"},
    {"WriteOnTableOpenedReadOnlyForItsMedium",
     Operation::Write,
     {{OpenReadWrite, EROFS}, {OpenWriteOnly, EROFS}, {Write, EBADF}},
     PermissionDenied,
     true,
     "rw wo ro write"},
    {"WriteOnTableOpenedReadOnlyForALock",
     Operation::Write,
     {{OpenReadWrite, ETXTBSY}, {OpenWriteOnly, ETXTBSY}, {Write, EBADF}},
     PermissionDenied,
     true,
     "rw wo ro write"},
    {"WriteLocked", Operation::Write, {{Write, EAGAIN}}, PermissionDenied, true, "rw write"},
    {"WriteDeviceError", Operation::Write, {{Write, EIO}}, DeviceIoError, true, "rw write"},
    {"LookUpAfterTheWriteRefused",
     Operation::Write,
     {{Stat, EACCES}},
     PathFileAccessError,
     true,
     "rw write stat"},
    {"LookUpAfterTheWriteDeviceError",
     Operation::Write,
     {{Stat, EIO}},
     DeviceIoError,
     true,
     "rw write stat"},
    {"WriteNoSpace", Operation::Write, {{Write, ENOSPC}}, DiskFull, false, "rw write close"},
    {"WriteOverQuota", Operation::Write, {{Write, EDQUOT}}, DiskFull, false, "rw write close"},
    {"WritePastTheSizeLimit",
     Operation::Write,
     {{Write, EFBIG}},
     DiskFull,
     false,
     "rw write close"},
    {"WriteShort", Operation::Write, {}, DiskFull, false, "rw write close", 0},
    {"WriteNoSpaceAndCloseFails",
     Operation::Write,
     {{Write, ENOSPC}, {Close, EIO}},
     DiskFull,
     false,
     "rw write close"},
    {"CloseDeviceError", Operation::Close, {{Close, EIO}}, DeviceIoError, false, "rw close"},
    {"CloseNoSpace", Operation::Close, {{Close, ENOSPC}}, DiskFull, false, "rw close"},
    {"CloseRefused", Operation::Close, {{Close, EBADF}}, PathFileAccessError, false, "rw close"},
};

struct TransferFailures : ::testing::TestWithParam<TransferCase> {};

// Expects the planned code from a single read, write or close, and a close in the log only after
// DiskFull or when the close itself is the operation.
TEST_P(TransferFailures, MapOntoTheirCodeAndCloseOnlyOnDiskFull) {
  const TransferCase& transferCase = GetParam();
  ScriptedFileSystem files(transferCase.failures);
  files.bytesMoved = transferCase.bytesMoved;
  SurfaceTable table(files);
  // Runs outside codeRaisedBy, so an open that fails here ends the test instead of passing for the
  // operation's error. The planned open failures of the fallback cases are used up here.
  table.open();

  int raised = codeRaisedBy([&] {
    switch (transferCase.operation) {
      case Operation::Read:
        table.readByte(1);
        break;
      case Operation::Write:
        table.writeByte(1, 4);
        break;
      case Operation::Close:
        table.close();
        break;
    }
  });

  // Checked before the table goes out of scope: a close by its destructor would come too late.
  EXPECT_EQ(raised, codeOf(transferCase.raised));
  // Also shows where the name is looked up: a failing Stat comes after a write that has already
  // gone through.
  EXPECT_EQ(files.calls, transferCase.calls);
  EXPECT_EQ(table.isOpen(), transferCase.staysOpen);
  // A close that reports an error still gives the handle back, so it must not be tried again.
  EXPECT_EQ(files.openHandles, transferCase.staysOpen ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(SurfaceTable, TransferFailures, ::testing::ValuesIn(kTransferCases),
                         OwnName());

// A table opened for writing only since the system refused the read-write open (a file of mode
// 222) fails its read for that refusal's reason, not for the handle's mode.
TEST(SurfaceTable, AReadRefusedByTheHandlesModeGivesTheOpensReason) {
  for (int refusal : {EACCES, EPERM}) {
    ScriptedFileSystem files({{OpenReadWrite, refusal}, {Read, EBADF}});
    SurfaceTable table(files);
    table.open();
    try {
      table.readByte(1);
      ADD_FAILURE() << "no failure raised";
    } catch (const RunError& error) {
      EXPECT_EQ(error.code(), codeOf(PathFileAccessError));
      EXPECT_EQ(error.cause().error, refusal);
    }
  }
}

// --- What the failures carry for the diagnostic line --------------------------------------

TEST(SurfaceTableFailureCause, NamesTheFailedCallItsTileAndTheSystemsError) {
  struct Case {
    const char* name;
    std::vector<PlannedFailure> failures;
    Operation operation;  // after the open; Close stands for none
    const char* call;
    std::int32_t tile;
    int error;
  };
  const Case cases[] = {
      {"OpenOfADirectory", {{OpenReadWrite, EISDIR}}, Operation::Close, "open", -1, EISDIR},
      {"Creation",
       {{OpenReadWrite, ENOENT}, {Create, EACCES}},
       Operation::Close,
       "create",
       -1,
       EACCES},
      {"ReadOfTile1024", {{Read, EIO}}, Operation::Read, "read", 1024, EIO},
      {"WriteOfTile1024", {{Write, EFBIG}}, Operation::Write, "write", 1024, EFBIG},
      // The refusal at the open is the reason, not the descriptor's lack of write access.
      {"WriteOnATableOpenedReadOnly",
       {{OpenReadWrite, EACCES}, {OpenWriteOnly, EACCES}, {Write, EBADF}},
       Operation::Write,
       "write",
       1024,
       EACCES},
      {"ShortWrite", {}, Operation::Write, "write", 1024, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedFileSystem files(c.failures);
    files.bytesMoved = c.error == 0 ? 0 : 1;
    SurfaceTable table(files);
    try {
      table.open();
      if (c.operation == Operation::Read) table.readByte(1025);
      if (c.operation == Operation::Write) table.writeByte(1025, 3);
      ADD_FAILURE() << "nothing failed";
    } catch (const RunError& error) {
      EXPECT_STREQ(error.cause().operation, c.call);
      EXPECT_STREQ(error.cause().fileName, "surface.dat");
      EXPECT_EQ(error.cause().tile, c.tile);
      EXPECT_EQ(error.cause().error, c.error);
    }
  }
}

// --- Positions and calls -------------------------------------------------------------------

struct OpenScriptedTable : ::testing::Test {
  // The order of these members matters: the table refers to the file system and is destroyed
  // before it, while its closing call can still be taken.
  ScriptedFileSystem files{{}};
  SurfaceTable table{files};
  void SetUp() override {
    table.open();
    // Drops the open from the log, so each test sees only the calls it causes itself.
    files.calls.clear();
  }
};

TEST_F(OpenScriptedTable, PositionOneIsTheFirstByteAndEachAccessIsOneTransfer) {
  for (std::int32_t position : {1, kTileCount, INT_MAX}) {
    SCOPED_TRACE(position);
    files.calls.clear();
    files.storedByte = 0x5A;
    EXPECT_EQ(table.readByte(position), 0x5A);
    EXPECT_EQ(files.lastOffset, std::int64_t{position} - 1);
    table.writeByte(position, 14);
    EXPECT_EQ(files.lastOffset, std::int64_t{position} - 1);
    EXPECT_EQ(files.storedByte, 14);
    EXPECT_EQ(files.calls, "read write stat") << "a write looks up the name once";
  }
}

TEST_F(OpenScriptedTable, ReadAtTheEndGivesZeroWhateverTheBuffer) {
  files.bytesMoved = 0;
  EXPECT_EQ(table.readByte(kTileCount), 0);
  EXPECT_TRUE(table.isOpen());
}

TEST_F(OpenScriptedTable, BadPositionsAreRaisedBeforeAnyCall) {
  // INT_MIN - 1 does not fit in 32 bits, so the position has to be rejected before an offset is
  // worked out in that width.
  for (std::int32_t position : {0, -1, INT_MIN}) {
    SCOPED_TRACE(position);
    EXPECT_EQ(codeRaisedBy([&] { table.readByte(position); }), codeOf(BadRecordNumber));
    EXPECT_EQ(codeRaisedBy([&] { table.writeByte(position, 1); }), codeOf(BadRecordNumber));
  }
  // An empty log proves that the position is checked first; the table stays usable afterwards.
  EXPECT_EQ(files.calls, "");
  EXPECT_TRUE(table.isOpen());
}

// In the first block neither the second close nor the destructor may reach the file system again.
// In the second block the destructor alone has to close the file. The file system outlives both
// blocks, so its log can be read after the table is gone.
TEST(SurfaceTableLifetime, TheFileIsClosedExactlyOnce) {
  ScriptedFileSystem files{{}};
  {
    SurfaceTable table(files);
    table.open();
    table.close();
    table.close();
  }
  EXPECT_EQ(files.calls, "rw close");
  files.calls.clear();
  {
    SurfaceTable table(files);
    table.open();
  }
  EXPECT_EQ(files.calls, "rw close");
  EXPECT_EQ(files.openHandles, 0);
}

}  // namespace
