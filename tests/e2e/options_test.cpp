// The options a shell user reaches for: -C DIR for every mode, --view, --dump and --picture of
// standard input, and standard output checked for every mode.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "e2e_support.h"
#include "surface_data/table_geometry.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

class OptionsTest : public ::testing::Test {
 protected:
  fs::path path(const char* name) const { return directory_.path() / name; }
  // A file of the test's directory, as text.
  std::string fileText(const char* name) const { return ::fileText(path(name)); }

  // The program with these arguments, without a terminal: its keys or listing from `input`.
  ProcessEnd runHeadless(std::vector<std::string> arguments, const char* input = "",
                         fs::path output = {}) {
    writeFile(path("in"), input);
    SessionOptions options = editorIn(directory_.path());
    options.command.insert(options.command.end(), arguments.begin(), arguments.end());
    options.standardInput = path("in");
    options.standardOutput = output.empty() ? path("out") : output;
    options.standardError = path("err");
    PtySession session(options);
    return session.waitForExit().value_or(ProcessEnd{});
  }

  TempDirectory directory_;
};

TEST_F(OptionsTest, AFailedWriteOfStandardOutputIsToldForEveryMode) {
  writeFile(path("surface.dat"), "\x03");
  struct Case {
    std::vector<std::string> arguments;
    const char* input;
  };
  const Case cases[] = {
      {{"--help"}, ""},    {{"--version"}, ""}, {{"--dump"}, ""},
      {{"--picture"}, ""}, {{}, "g\x03"},  // the break at the go-to prompt writes "*Break*" and would end with 0
  };
  for (const Case& c : cases) {
    const std::string name = c.arguments.empty() ? "the editor" : c.arguments.front();
    EXPECT_EQ(runHeadless(c.arguments, c.input, "/dev/full"), ProcessEnd::exited(1)) << name;
    EXPECT_EQ(fileText("err"), "surface: write error: No space left on device\n") << name;
  }
}

TEST_F(OptionsTest, AReaderThatStopsEndsTheDumpAndThePictureQuietly) {
  // A whole table of "byte 200" tiles is more than a pipe holds: the mode is still writing.
  writeFile(path("surface.dat"), std::vector<unsigned char>(kTileCount, 200));
  struct Case {
    const char* mode;
    std::string firstLine;
  };
  const Case cases[] = {
      {"--dump", "# " + std::to_string(kTileCount) + " bytes: tiles 0-" +
                     std::to_string(kTileCount - 1) + "\n"},
      {"--picture", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"},
  };
  // Whether the signal kills the mode or, ignored, its write fails, nothing is said.
  for (const Case& c : cases) {
    for (const char* ignore : {"", "trap '' PIPE; "}) {
      const std::string line =
          std::string(ignore) + "exec " SURFACE_BINARY " " + c.mode + " | head -1";
      SessionOptions options = editorIn(directory_.path());
      options.command = {"/bin/sh", "-c", line + " > first"};
      options.standardError = path("err");
      PtySession session(options);
      ASSERT_EQ(session.waitForExit(), ProcessEnd::exited(0)) << c.mode << ignore;
      EXPECT_EQ(fileText("first"), c.firstLine) << c.mode << ignore;
      EXPECT_EQ(fileText("err"), "") << c.mode << ignore;
    }
  }
}

TEST_F(OptionsTest, DumpOfStandardInput) {
  EXPECT_EQ(runHeadless({"--dump", "-"}, "\x03\xc8"), ProcessEnd::exited(0));
  EXPECT_EQ(fileText("out"), "# 2 bytes: tiles 0-1\n# archive 0, page 0\n0 wood\n1 byte 200\n");
  EXPECT_EQ(runHeadless({"--picture", "-"}, "\x03\xc8"), ProcessEnd::exited(0));
  EXPECT_NE(fileText("out").find(">standard input: 2 bytes: tiles 0-1<"), std::string::npos);
  EXPECT_NE(fileText("out").find("<title>tile 1: byte 200</title>"), std::string::npos);
  EXPECT_FALSE(fs::exists(path("surface.dat")));
}

// The picture reads its file as the dump does, and refuses what the dump refuses in its words.
TEST_F(OptionsTest, ThePictureRefusesWhatTheDumpRefuses) {
  fs::create_directory(path("folder"));
  ASSERT_EQ(mkfifo(path("fifo").c_str(), 0600), 0);
  const std::vector<std::string> files = {"", "absent.dat", "folder", "fifo", "/dev/null"};
  for (const std::string& file : files) {
    std::vector<std::string> operand;
    if (!file.empty()) operand.push_back(file);
    std::vector<std::string> dump = {"--dump"};
    dump.insert(dump.end(), operand.begin(), operand.end());
    EXPECT_EQ(runHeadless(dump), ProcessEnd::exited(1)) << file;
    const std::string dumpErrors = fileText("err");
    EXPECT_TRUE(dumpErrors.starts_with("surface: cannot open ")) << dumpErrors;
    std::vector<std::string> picture = {"--picture"};
    picture.insert(picture.end(), operand.begin(), operand.end());
    EXPECT_EQ(runHeadless(picture), ProcessEnd::exited(1)) << file;
    EXPECT_EQ(fileText("err"), dumpErrors) << file;
    EXPECT_EQ(fileText("out"), "") << file;
  }
  EXPECT_FALSE(fs::exists(path("surface.dat"))) << "never created";
}

// Every tile drawn whatever the length, the length told as the dump tells it, and the same
// bytes every time: no date, no address, nothing of the run.
TEST_F(OptionsTest, APictureOfALongAndOfAnEmptyFileIsTheSameEveryTime) {
  struct Case {
    std::size_t length;
    std::string lengthLine;
    int pastTheEnd;
  };
  const std::string lastTile = std::to_string(kTileCount - 1);
  const Case cases[] = {
      {kTileCount + 856,
       std::to_string(kTileCount + 856) + " bytes: tiles 0-" + lastTile + "; 856 bytes past tile " +
           lastTile + " left out",
       0},
      {0, "0 bytes", kTileCount},
  };
  for (const Case& c : cases) {
    std::vector<unsigned char> bytes(c.length);
    for (std::size_t at = 0; at < bytes.size(); ++at) bytes[at] = static_cast<unsigned char>(at);
    writeFile(path("surface.dat"), bytes);
    EXPECT_EQ(runHeadless({"--picture"}), ProcessEnd::exited(0)) << c.length;
    const std::string picture = fileText("out");
    EXPECT_EQ(runHeadless({"--picture"}), ProcessEnd::exited(0)) << c.length;
    EXPECT_TRUE(fileText("out") == picture) << c.length << ": two runs, two pictures";
    EXPECT_NE(picture.find(">surface.dat: " + c.lengthLine + "<"), std::string::npos) << c.length;
    auto count = [&picture](const std::string& part) {
      std::size_t found = 0;
      for (std::size_t at = picture.find(part); at != std::string::npos;
           at = picture.find(part, at + 1)) {
        ++found;
      }
      return found;
    };
    EXPECT_EQ(count("<title>tile "), static_cast<std::size_t>(kTileCount)) << c.length;
    EXPECT_EQ(count(": past the end</title>"), static_cast<std::size_t>(c.pastTheEnd)) << c.length;
    EXPECT_EQ(readFile(path("surface.dat")), bytes) << "only read";
  }
}

// A sparse table of 20 GiB: its length is its size, named or as standard input (from where
// the input stands); through a pipe the bytes are counted.
TEST_F(OptionsTest, TheLengthOfASparseTableIsItsSize) {
  const std::int64_t size = std::int64_t{20} << 30;
  writeFile(path("surface.dat"), "");
  fs::resize_file(path("surface.dat"), static_cast<std::uintmax_t>(size));
  const std::string binary = SURFACE_BINARY;
  struct Case {
    std::string line;
    std::int64_t length;
  };
  const Case cases[] = {
      {"exec " + binary + " --dump", size},
      {"{ dd bs=1000 count=1 of=/dev/null 2>/dev/null; exec " + binary +
           " --dump -; } < surface.dat",
       size - 1000},
      {"head -c " + std::to_string(kTileCount + 856) + " surface.dat | " + binary + " --dump -",
       kTileCount + 856},
  };
  for (const Case& c : cases) {
    SessionOptions options = editorIn(directory_.path());
    options.command = {"/bin/sh", "-c", c.line + " > out"};
    options.standardError = path("err");
    PtySession session(options);
    ASSERT_EQ(session.waitForExit(), ProcessEnd::exited(0)) << c.line;
    const std::string out = fileText("out");
    EXPECT_EQ(out.substr(0, out.find('\n')),
              "# " + std::to_string(c.length) + " bytes: tiles 0-" +
                  std::to_string(kTileCount - 1) + "; " + std::to_string(c.length - kTileCount) +
                  " bytes past tile " + std::to_string(kTileCount - 1) + " left out")
        << c.line;
    EXPECT_EQ(fileText("err"), "") << c.line;
  }
}

TEST_F(OptionsTest, EveryModeWorksOnTheTableOfTheDirectoryGiven) {
  fs::create_directory(path("mod"));
  const fs::path table = path("mod") / "surface.dat";
  writeFile(table, std::vector<unsigned char>{0, 0});

  EXPECT_EQ(runHeadless({"-C", "mod"}, "3"), ProcessEnd::exited(0));
  EXPECT_EQ(readFile(table), (std::vector<unsigned char>{3, 0}));

  writeFile(path("mod") / "listing", "1 lava\n");
  EXPECT_EQ(runHeadless({"--directory=mod", "--load", "listing"}), ProcessEnd::exited(0))
      << fileText("err");
  EXPECT_EQ(readFile(table), (std::vector<unsigned char>{3, 14}));

  EXPECT_EQ(runHeadless({"--dump", "-C", "mod"}), ProcessEnd::exited(0));
  EXPECT_EQ(fileText("out"), "# 2 bytes: tiles 0-1\n# archive 0, page 0\n0 wood\n1 lava\n");

  EXPECT_EQ(runHeadless({"-Cmod", "--view"}, "5"), ProcessEnd::exited(0));
  EXPECT_EQ(readFile(table), (std::vector<unsigned char>{3, 14}));
  EXPECT_FALSE(fs::exists(path("surface.dat"))) << "nothing made where the program started";
}

// As make, tar and git take it: a second -C is entered from the first, unless it is absolute.
TEST_F(OptionsTest, EachDirectoryIsEnteredFromTheOneBefore) {
  fs::create_directories(path("mod") / "sub");
  fs::create_directory(path("sub"));
  writeFile(path("mod") / "sub" / "surface.dat", std::vector<unsigned char>{14});
  writeFile(path("sub") / "surface.dat", std::vector<unsigned char>{3});
  const std::string absolute = path("mod") / "sub";
  for (const std::string& second : {std::string("sub"), absolute}) {
    EXPECT_EQ(runHeadless({"-C", "mod", "--directory", second, "--dump"}), ProcessEnd::exited(0))
        << second;
    EXPECT_TRUE(fileText("out").ends_with("\n0 lava\n")) << second << ": " << fileText("out");
  }
}

TEST_F(OptionsTest, ViewShowsTheTableAndRingsTheBellForAMaterialKey) {
  const std::vector<unsigned char> bytes = {1, 2};
  writeFile(path("surface.dat"), bytes);
  SessionOptions options = editorIn(directory_.path());
  options.command.push_back("--view");
  PtySession session(options);
  expectStartUpScreen(session);
  EXPECT_EQ(session.text(22, 72, 9), "view only");
  EXPECT_EQ(session.text(2, 5, 6), "stone ");

  // A material key in the page, and one that closes the help screen: each only rings.
  auto expectBellFor = [&session](std::string_view key) {
    const std::size_t mark = session.bytesReceived();
    session.send(key);
    EXPECT_TRUE(session.waitUntil([&] {
      return session.bytesSince(mark).find('\a') != std::string_view::npos;
    })) << "no bell after "
        << key;
    ASSERT_TRUE(session.waitForQuiet(50ms));
  };
  expectBellFor("3");
  session.sendKeys({Key::F1});
  ASSERT_TRUE(session.waitForText(5, 8, "[~] = none")) << session.screenText();
  expectBellFor("4");
  EXPECT_EQ(session.text(2, 5, 6), "stone ");
  EXPECT_EQ(session.text(2, 15, 6), "metal ");
  EXPECT_EQ(session.attribute(2, 5), 0x20) << "the cursor stayed on tile 0";
  session.sendKeys({Key::Escape});
  EXPECT_EQ(session.waitForExit(), ProcessEnd::exited(0));
  EXPECT_EQ(readFile(path("surface.dat")), bytes);
}

}  // namespace
