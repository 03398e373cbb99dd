#include "command_line/load_command.h"

#include <cerrno>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "surface_data/file_system.h"
#include "surface_data/listing_reader.h"
#include "surface_data/table_geometry.h"
#include "surface_data/text_listing_input.h"

namespace {

// surface.dat in memory; the write numbered `failingWrite` (counting from 1) fails with
// `writeError`, or moves nothing when that is 0.
class MemoryFileSystem final : public FileSystem {
 public:
  static constexpr FileIdentity kTable{1, 2, true};

  std::vector<unsigned char> bytes;
  bool exists = true;
  int opens = 0;
  int writes = 0;
  int failingWrite = 0;
  int writeError = 0;

  SystemResult open(const char*, AccessLevel, FileIdentity& opened) override {
    ++opens;
    opened = kTable;
    return exists ? SystemResult{4, 0} : SystemResult{-1, ENOENT};
  }
  SystemResult identify(const char*, FileIdentity& named) override {
    named = kTable;
    return exists ? SystemResult{} : SystemResult{-1, ENOENT};
  }
  SystemResult create(const char*) override {
    exists = true;
    return {4, 0};
  }
  SystemResult readAt(int, std::int64_t offset, std::uint8_t& byte) override {
    if (offset >= static_cast<std::int64_t>(bytes.size())) return {0, 0};
    byte = bytes[offset];
    return {1, 0};
  }
  SystemResult writeAt(int, std::int64_t offset, std::uint8_t byte) override {
    if (++writes == failingWrite) return {writeError != 0 ? -1 : 0, writeError};
    if (offset >= static_cast<std::int64_t>(bytes.size())) bytes.resize(offset + 1);
    bytes[offset] = byte;
    return {1, 0};
  }
  SystemResult close(int) override { return {}; }
};

struct LoadCommand : ::testing::Test {
  MemoryFileSystem files;
  std::string errors;

  int load(TextListingInput& input, bool verbose = false, const char* path = nullptr) {
    return runLoad(path, verbose, input, files, errors);
  }
  int load(const std::string& text, bool verbose = false) {
    TextListingInput input(text);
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
            "surface: standard input:4: tile " + pastTheEnd + " is outside 0-" +
                std::to_string(kTileCount - 1) + "\n"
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
  TextListingInput missing("0 ice\n");
  missing.openError = ENOENT;
  EXPECT_EQ(load(missing, false, "edits.txt"), 1);
  EXPECT_STREQ(missing.openedPath, "edits.txt");

  TextListingInput failing("0 ice\n1 ice\n", 6);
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

}  // namespace
