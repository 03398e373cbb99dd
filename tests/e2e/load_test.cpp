// `surface --load` through the real binary: the listing checked before anything is written,
// only changed tiles written, the round trip writing nothing, a size limit stopping it midway.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "surface_data/listing_reader.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

// The status is the exit code, or 128 plus the signal number for a killed program, as shells
// report it.
struct Ending {
  int status;
  std::string errors;
};

// Runs `command` in `directory` with standard input from its file "listing" (or /dev/null),
// standard output thrown away and error output kept; under RLIMIT_FSIZE when one is given.
Ending run(const fs::path& directory, std::vector<std::string> command,
           std::optional<rlim_t> fileSizeLimit = std::nullopt) {
  const fs::path errorsPath = directory / "errors.txt";
  const pid_t child = fork();
  if (child == 0) {
    // The child leaves by _exit, so it neither flushes the test's copied output buffers nor runs
    // its exit handlers. 126 means the setup failed, 127 that the program could not be started.
    if (chdir(directory.c_str()) != 0) _exit(126);
    int input = open("listing", O_RDONLY);
    dup2(input >= 0 ? input : open("/dev/null", O_RDONLY), STDIN_FILENO);
    dup2(open("/dev/null", O_WRONLY), STDOUT_FILENO);
    dup2(open(errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDERR_FILENO);
    if (fileSizeLimit) {
      // The limit survives the exec and holds for each file written, errors.txt included, so the
      // expected message must fit within it too.
      rlimit limit{*fileSizeLimit, *fileSizeLimit};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
    }
    // The pointers refer to the strings of `command`, this function's own copy, which lives until
    // the exec. execv does not search PATH, so the first string must be a path.
    std::vector<char*> arguments;
    for (std::string& argument : command) arguments.push_back(argument.data());
    arguments.push_back(nullptr);
    execv(arguments[0], arguments.data());
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // Read after the wait, when the child has written all it will.
  const Bytes errors = readFile(errorsPath);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status),
          std::string(errors.begin(), errors.end())};
}

Ending load(const fs::path& directory, std::vector<std::string> arguments = {}) {
  arguments.insert(arguments.begin(), {SURFACE_BINARY, "--load"});
  return run(directory, arguments);
}

// A table longer than the editor's tiles, with every byte value, materials and others, in it.
Bytes mixedTable() {
  Bytes bytes(kTileCount + 856);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    bytes[i] = static_cast<unsigned char>(i % 3 == 0 ? i * 7 % 256 : i % 15);
  }
  return bytes;
}

// Gives the file an old modification time, so that any write shows as a change of it.
fs::file_time_type ageFile(const fs::path& path) {
  // Without the 400 days, a write right after the file's creation could fall within the clock's
  // resolution and go unnoticed.
  const fs::file_time_type old = fs::last_write_time(path) - std::chrono::hours(24 * 400);
  fs::last_write_time(path, old);
  return old;
}

struct BadListing {
  const char* name;
  std::string listing;
  std::vector<std::string> arguments;
  std::string expected;  // part of the error output
};

TEST(Load, BadListingsAreToldByLineAndLeaveTheFileAsItWas) {
  const std::string longLine(kLongestListingLine + 1, '7');
  const BadListing cases[] = {
      {"unknown name", "0 ice\n1 stone\n2 wod\n", {}, "surface: standard input:3: unknown"},
      {"conflicting repeat", "0 ice\n\n# c\n0 lava\n", {"-"}, "surface: standard input:4: tile 0"},
      {"tile out of range",
       std::to_string(kTileCount) + " ice\n",
       {"-v"},
       "surface: standard input:1: tile " + std::to_string(kTileCount)},
      {"byte out of range", "1 ice\n2 byte 300\n", {}, "surface: standard input:2: byte 300"},
      {"malformed", "1 ice\n1\n", {}, "surface: standard input:2: no material"},
      {"long line", "1 ice\n" + longLine + "\n", {}, "surface: standard input:2: longer than"},
      {"named listing", "", {"edits.txt"}, "surface: edits.txt:2: unknown material 'wod'"},
      {"missing listing", "", {"absent.txt"}, "surface: cannot open absent.txt: No such file"},
      {"unreadable listing", "", {"."}, "surface: cannot read .: Is a directory"},
  };
  for (const BadListing& bad : cases) {
    SCOPED_TRACE(bad.name);
    TempDirectory directory;
    writeFile(directory.path() / "surface.dat", mixedTable());
    writeFile(directory.path() / "listing", bad.listing);
    writeFile(directory.path() / "edits.txt", "5 ice\n6 wod\n");
    const fs::file_time_type old = ageFile(directory.path() / "surface.dat");

    const Ending ending = load(directory.path(), bad.arguments);
    EXPECT_EQ(ending.status, 1);
    EXPECT_NE(ending.errors.find(bad.expected), std::string::npos) << ending.errors;
    EXPECT_EQ(readFile(directory.path() / "surface.dat"), mixedTable());
    EXPECT_EQ(fs::last_write_time(directory.path() / "surface.dat"), old);
  }
}

// Whatever bytes a listing or its name holds, the messages hold none that a terminal acts on.
TEST(Load, MessagesShowControlBytesAndInvalidUtf8AsEscapes) {
  TempDirectory directory;
  const std::string hostile =
      "\x1b[2J\x9b"
      "2J\xc2\x9b"
      "1;1H\x07\x7f\xff\xe2\x82";
  writeFile(directory.path() / "listing", "0 x" + hostile + "ok\n");
  const Ending badLine = load(directory.path());
  EXPECT_EQ(badLine.status, 1);
  EXPECT_EQ(badLine.errors,
            "surface: standard input:1: unknown material "
            "'x\\x1B[2J\\x9B2J\\xC2\\x9B1;1H\\x07\\x7F\\xFF\\xE2\\x82ok'\n"
            "surface: 1 bad line, nothing written\n");
  const Ending badName = load(directory.path(), {"edits" + hostile});
  EXPECT_EQ(badName.status, 1);
  EXPECT_EQ(badName.errors,
            "surface: cannot open edits\\x1B[2J\\x9B2J\\xC2\\x9B1;1H\\x07\\x7F\\xFF\\xE2\\x82: "
            "No such file or directory\n");
}

// As a listing saved by an editor on another system: a byte-order mark first, CRLF line ends,
// and a line as long as the limit allows without its CR.
TEST(Load, AByteOrderMarkAndCrlfLineEndsAreReadAsTheLinesAlone) {
  TempDirectory directory;
  const std::string longest = "1 ice" + std::string(kLongestListingLine - 5, ' ');
  writeFile(directory.path() / "listing",
            "\xEF\xBB\xBF"
            "0 lava\r\n" +
                longest + "\r\n");
  const Ending ending = load(directory.path(), {"-v"});
  EXPECT_EQ(ending.status, 0);
  EXPECT_EQ(ending.errors, "2 tiles changed\n");
  EXPECT_EQ(readFile(directory.path() / "surface.dat"), (Bytes{14, 9}));
}

TEST(Load, TheRoundTripOfTheTextFormWritesNothing) {
  TempDirectory directory;
  writeFile(directory.path() / "surface.dat", mixedTable());
  const fs::file_time_type old = ageFile(directory.path() / "surface.dat");

  const std::string binary = SURFACE_BINARY;
  const Ending ending =
      run(directory.path(),
          {"/bin/sh", "-c", binary + " --dump | " + binary + " --load --verbose"});
  EXPECT_EQ(ending.status, 0);
  EXPECT_EQ(ending.errors, "0 tiles changed\n");
  EXPECT_EQ(readFile(directory.path() / "surface.dat"), mixedTable());
  EXPECT_EQ(fs::last_write_time(directory.path() / "surface.dat"), old);
}

TEST(Load, AnAwkReplacementOverArchivesFourToSixChangesExactlyTheTilesItNames) {
  TempDirectory directory;
  writeFile(directory.path() / "surface.dat", mixedTable());
  const std::string binary = SURFACE_BINARY;
  const std::string pipeline =
      binary + " --dump | " +
      "awk '$1 >= 1024 && $1 < 1792 { sub(/ water$/, \" ice\") } { print }' | " + binary +
      " --load -v";

  const Ending ending = run(directory.path(), {"/bin/sh", "-c", pipeline});
  Bytes expected = mixedTable();
  int changed = 0;
  for (std::size_t tile = 1024; tile < 1792; ++tile) {
    if (expected[tile] == 5) {
      expected[tile] = 9;
      ++changed;
    }
  }
  ASSERT_GT(changed, 0);
  EXPECT_EQ(ending.status, 0);
  EXPECT_EQ(ending.errors, std::to_string(changed) + " tiles changed\n");
  EXPECT_EQ(readFile(directory.path() / "surface.dat"), expected);
}

TEST(Load, ATileBeyondTheEndOfAShortFileExtendsItWithZerosBetween) {
  TempDirectory directory;
  writeFile(directory.path() / "surface.dat", Bytes(100, 3));
  // The file ends at tile 99, so tile 200 makes it 201 bytes long, with zeros in 100 to 199. Tile
  // 50 is wood already, and tile 99 is the last one inside the old file.
  writeFile(directory.path() / "listing", "200 lava\n50 wood\n99 ice\n");

  const Ending ending = load(directory.path());
  EXPECT_EQ(ending.status, 0);
  EXPECT_EQ(ending.errors, "");
  Bytes expected(201, 0);
  std::fill(expected.begin(), expected.begin() + 100, 3);
  expected[99] = 9;
  expected[200] = 14;
  EXPECT_EQ(readFile(directory.path() / "surface.dat"), expected);
}

TEST(Load, AFileSizeLimitStopsTheWritesMidwayAndTheMessageCountsThoseBefore) {
  TempDirectory directory;
  writeFile(directory.path() / "listing", "3000 ice\n1024 ice\n2 wood\n0 stone\n1 metal\n");

  // The limit of 1024 bytes has room for tiles 0 to 1023. The listing is out of order but the
  // writes go upwards: 0, 1 and 2 succeed, 1024 fails and 3000 is not written. The file has to be
  // created first, as the directory holds none.
  const Ending ending = run(directory.path(), {SURFACE_BINARY, "--load"}, 1024);
  EXPECT_EQ(ending.status, 1);
  EXPECT_EQ(ending.errors,
            "surface: cannot write tile 1024 of surface.dat: File too large (3 tiles written "
            "before it)\n");
  EXPECT_EQ(readFile(directory.path() / "surface.dat"), (Bytes{1, 2, 3}));
}

}  // namespace

// A listing given as a FIFO is read once its writer comes, however late; a table given to
// --dump as one is refused at once, since it might never end.
TEST(Load, AFifoListingWaitsForItsWriterAndADumpOfAFifoIsRefused) {
  TempDirectory directory;
  writeFile(directory.path() / "surface.dat", Bytes(10, 0));
  ASSERT_EQ(mkfifo((directory.path() / "fifo").c_str(), 0600), 0);
  const std::string binary = SURFACE_BINARY;
  // The writer comes once the load sleeps, waiting for it (or has ended), and gives up when nobody reads any
  // more, so that a load ended early fails the test.
  const std::string lateWriter =
      "\"$0\" --load -v fifo & load=$!; "
      "while cut -d ' ' -f 3 /proc/$load/stat 2>/dev/null | grep -q '[RD]'; do sleep 0.01; done; "
      "timeout 2 sh -c \"echo '3 wood' > fifo\"; wait";

  const Ending loaded = run(directory.path(), {"/bin/sh", "-c", lateWriter, binary});
  EXPECT_EQ(loaded.status, 0);
  EXPECT_EQ(loaded.errors, "1 tile changed\n");
  EXPECT_EQ(readFile(directory.path() / "surface.dat"), (Bytes{0, 0, 0, 3, 0, 0, 0, 0, 0, 0}));

  const Ending dumped = run(directory.path(), {binary, "--dump", "fifo"});
  EXPECT_EQ(dumped.status, 1);
  EXPECT_EQ(dumped.errors, "surface: cannot open fifo: not a regular file\n");
}
