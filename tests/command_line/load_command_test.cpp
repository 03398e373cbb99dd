#include "command_line/load_command.h"

#include <cerrno>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "surface_data/file_system.h"
#include "surface_data/listing_reader.h"
#include "surface_data/table_geometry.h"
#include "surface_data/text_input_file.h"

namespace {

// surface.dat in memory; the write numbered `failingWrite` (counting from 1) fails with
// `writeError`, or moves nothing when that is 0. Right before each look-up of the name numbered
// in `replacingLookUps` (the table looks after every write and before it ends), a file holding
// `replacement` takes the name, as a rename over it does; `bytes` is always the file that
// holds the name, `renamedAway` those it held before. Right after each write numbered in
// `truncatingWrites`, another process cuts the file written to `truncatedLength` bytes.
class MemoryFileSystem final : public FileSystem {
 public:
  std::vector<unsigned char> bytes;
  bool exists = true;
  int opens = 0;
  int writes = 0;
  int failingWrite = 0;
  int writeError = 0;
  int lookUps = 0;
  std::set<int> replacingLookUps;
  std::vector<unsigned char> replacement;
  std::vector<std::vector<unsigned char>> renamedAway;
  std::set<int> truncatingWrites;
  std::size_t truncatedLength = 0;

  SystemResult open(const char*, AccessLevel, FileIdentity& opened) override {
    ++opens;
    opened = identity();
    return exists ? SystemResult{handle(), 0} : SystemResult{-1, ENOENT};
  }
  SystemResult identify(const char*, FileIdentity& named) override {
    if (replacingLookUps.contains(++lookUps)) {
      renamedAway.push_back(std::exchange(bytes, replacement));
    }
    named = identity();
    return exists ? SystemResult{} : SystemResult{-1, ENOENT};
  }
  SystemResult create(const char*) override {
    exists = true;
    return {handle(), 0};
  }
  SystemResult readAt(int handle, std::int64_t offset, std::uint8_t& byte) override {
    const std::vector<unsigned char>& file = fileOf(handle);
    if (offset >= static_cast<std::int64_t>(file.size())) return {0, 0};
    byte = file[offset];
    return {1, 0};
  }
  SystemResult writeAt(int handle, std::int64_t offset, std::uint8_t byte) override {
    if (++writes == failingWrite) return {writeError != 0 ? -1 : 0, writeError};
    std::vector<unsigned char>& file = fileOf(handle);
    if (offset >= static_cast<std::int64_t>(file.size())) file.resize(offset + 1);
    file[offset] = byte;
    if (truncatingWrites.contains(writes)) file.resize(truncatedLength);
    return {1, 0};
  }
  SystemResult close(int) override { return {}; }

 private:
  // Each file that held the name has a handle and an inode of its own.
  int generation() const { return static_cast<int>(renamedAway.size()); }
  int handle() const { return 4 + generation(); }
  FileIdentity identity() const { return {1, 2 + static_cast<std::uint64_t>(generation()), true}; }
  std::vector<unsigned char>& fileOf(int handle) {
    return handle == this->handle() ? bytes : renamedAway.at(handle - 4);
  }
};

struct LoadCommand : ::testing::Test {
  MemoryFileSystem files;
  std::string errors;

  int load(TextInputFile& input, bool verbose = false, const char* path = nullptr) {
    return runLoad(path, verbose, input, files, errors);
  }
  int load(const std::string& text, bool verbose = false) {
    TextInputFile input(text);
    return load(input, verbose);
  }
};

TEST_F(LoadCommand, WritesOnlyTheTilesThatChangeAndCountsThem) {
  files.bytes = {1, 2, 3, 4};
  EXPECT_EQ(load("0 stone\n1 wood\n3 flesh\n6 lava\n", true), 0);
  EXPECT_EQ(files.bytes, (std::vector<unsigned char>{1, 3, 3, 4, 0, 0, 14}));
  EXPECT_EQ(files.writes, 2);
  EXPECT_EQ(errors, "2 tiles changed\n");
}

TEST_F(LoadCommand, QuietWithoutVerboseAndCreatesAnAbsentTable) {
  files.exists = false;
  EXPECT_EQ(load("2 ice\n"), 0);
  EXPECT_EQ(files.bytes, (std::vector<unsigned char>{0, 0, 9}));
  EXPECT_EQ(errors, "");
}

TEST_F(LoadCommand, ABadListingIsToldLineByLineAndTheTableIsNeverOpened) {
  const std::string pastTheEnd = std::to_string(2 * kTileCount);
  EXPECT_EQ(load("0 ice\n1 wod\n# fine\n" + pastTheEnd + " ice\n"), 1);
  EXPECT_EQ(errors,
            "surface: standard input:2: unknown material 'wod'\n"
            "surface: standard input:4: tile " +
                pastTheEnd + " is outside 0-" + std::to_string(kTileCount - 1) +
                "\n"
                "surface: 2 bad lines, nothing written\n");
  EXPECT_EQ(files.opens, 0);
}

TEST_F(LoadCommand, PastTheListedBadLinesOnlyTheCountGrows) {
  const std::string listed = std::to_string(kListedErrors);
  const std::size_t badLines = kListedErrors + 5;
  std::string text;
  for (std::size_t i = 0; i < badLines; ++i) text += "x\n";
  EXPECT_EQ(load(text), 1);
  EXPECT_NE(errors.find("surface: standard input:" + listed + ": "), std::string::npos);
  EXPECT_EQ(errors.find("surface: standard input:" + std::to_string(kListedErrors + 1) + ": "),
            std::string::npos);
  EXPECT_NE(errors.find("\nsurface: " + std::to_string(badLines) + " bad lines (the first " +
                        listed + " shown), nothing written\n"),
            std::string::npos);
}

TEST_F(LoadCommand, AListingThatCannotBeOpenedOrReadWritesNothing) {
  TextInputFile missing("0 ice\n");
  missing.openError = ENOENT;
  EXPECT_EQ(load(missing, false, "edits.txt"), 1);
  EXPECT_STREQ(missing.openedPath, "edits.txt");

  TextInputFile failing("0 ice\n1 ice\n", 6);
  failing.failingRead = 1;
  failing.readError = EIO;
  EXPECT_EQ(load(failing, false, "-"), 1);
  EXPECT_STREQ(failing.openedPath, "standard input");

  EXPECT_EQ(errors,
            "surface: cannot open edits.txt: No such file or directory\n"
            "surface: cannot read standard input: Input/output error\n");
  EXPECT_EQ(files.opens, 0);
}

TEST_F(LoadCommand, AWriteFailingMidwayStopsAndTellsHowManyWentBefore) {
  struct Case {
    int writeError;
    const char* reason;
  };
  for (Case failure : {Case{EFBIG, "File too large"}, Case{ENOSPC, "No space left on device"},
                       Case{0, "Disk full"}}) {
    files.bytes.assign(2000, 0);
    files.writes = 0;
    files.failingWrite = 4;
    files.writeError = failure.writeError;
    errors.clear();
    EXPECT_EQ(load("1024 ice\n2 ice\n1 ice\n3 ice\n1500 lava\n0 none\n", true), 1);
    EXPECT_EQ(errors, std::string("surface: cannot write tile 1024 of surface.dat: ") +
                          failure.reason + " (3 tiles written before it)\n");
    std::vector<unsigned char> expected(2000, 0);
    expected[1] = expected[2] = expected[3] = 9;
    EXPECT_EQ(files.bytes, expected) << "the tiles before stay written, none after";
    EXPECT_EQ(files.writes, 4);
  }
}

// A rename over the table midway sends the rest of the pass to the new file; the listing is
// then applied again, whole, to the file that holds the name.
TEST_F(LoadCommand, ALoadOvertakenByARenameLandsWholeInTheFileThatTakesTheName) {
  files.bytes.assign(8, 0);
  files.replacement = {5, 5, 5, 5, 5, 5, 5, 5, 5, 5};
  files.replacingLookUps = {3};  // after the write of tile 2
  EXPECT_EQ(load("0 stone\n1 stone\n2 stone\n3 stone\n4 stone\n5 none\n9 ice\n", true), 0);
  EXPECT_EQ(files.bytes, (std::vector<unsigned char>{1, 1, 1, 1, 1, 0, 5, 5, 5, 9}));
  ASSERT_EQ(files.renamedAway.size(), 1u);
  EXPECT_EQ(files.renamedAway[0], (std::vector<unsigned char>{1, 1, 1, 0, 0, 0, 0, 0}))
      << "the file renamed away keeps what was written before the rename";
  EXPECT_EQ(errors, "7 tiles changed\n") << "those changed in the file that holds the name";
}

TEST_F(LoadCommand, ATableReplacedDuringEveryPassFailsAndSaysSo) {
  // Each pass writes the tile and looks up the name after it, and then once more at its end,
  // where the name stands for a new file.
  for (int pass = 1; pass <= kMostPasses; ++pass) files.replacingLookUps.insert(2 * pass);
  EXPECT_EQ(load("0 stone\n"), 1);
  EXPECT_EQ(errors,
            "surface: cannot load into surface.dat: another file took its name during each of " +
                std::to_string(kMostPasses) + " passes\n");
  EXPECT_EQ(files.writes, kMostPasses);
}

// Another process truncates the table midway through the pass: the tiles written before it are
// gone, which reading the pass back finds, and they are written again.
TEST_F(LoadCommand, ALoadCutShortByATruncationIsAppliedAgain) {
  files.bytes.assign(6, 0);
  files.truncatingWrites = {3};
  EXPECT_EQ(load("0 stone\n1 stone\n2 stone\n3 stone\n4 stone\n5 stone\n", true), 0);
  EXPECT_EQ(files.bytes, std::vector<unsigned char>(6, 1));
  EXPECT_EQ(files.writes, 9) << "tiles 0-2 written again";
  EXPECT_EQ(errors, "6 tiles changed\n");
}

TEST_F(LoadCommand, ATableTruncatedDuringEveryPassFailsAndSaysSo) {
  for (int write = 1; write <= 2 * kMostPasses; ++write) files.truncatingWrites.insert(write);
  EXPECT_EQ(load("0 stone\n1 stone\n", true), 1);
  EXPECT_EQ(errors,
            "surface: cannot load into surface.dat: another process changed or replaced it "
            "during each of " +
                std::to_string(kMostPasses) + " passes\n");
  EXPECT_EQ(files.writes, 2 * kMostPasses) << "two writes a pass";
}

}  // namespace
