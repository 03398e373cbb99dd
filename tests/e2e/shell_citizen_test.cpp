// The program as a shell, a script and a packager meet it: its options, headless scripted
// runs under a terminal too small for the editor, the line on standard error after a
// failure, and the text listing of a surface table.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string_view>

#include "e2e_support.h"
#include "runtime/diagnostic_line.h"
#include "support/case_name.h"

namespace {

class ShellTest : public ::testing::Test {
 protected:
  std::filesystem::path path(const char* name) const { return directory_.path() / name; }
  // A file of the test's directory, as text.
  std::string fileText(const char* name) const { return ::fileText(path(name)); }

  // The program with these arguments, its standard output and error going to files.
  SessionOptions withArguments(std::vector<std::string> arguments) const {
    // The arguments follow the command that editorIn sets up. With none given, the editor itself
    // runs.
    SessionOptions options = editorIn(directory_.path());
    options.command.insert(options.command.end(), arguments.begin(), arguments.end());
    options.standardOutput = path("out");
    options.standardError = path("err");
    return options;
  }

  // Ends with `status`, having drawn nothing and left the terminal as it found it.
  void expectQuietEnd(PtySession& session, int status) {
    // The exit comes first because the program may restore the terminal as late as its end. A
    // failure here leaves this helper but not the test that called it.
    ASSERT_EQ(session.waitForExit(), ProcessEnd::exited(status)) << session.screenText();
    // Standard output and error may go to files, so this counts what reached the terminal itself,
    // by /dev/tty as well.
    EXPECT_EQ(session.bytesReceived(), 0u) << session.bytesSince(0);
    const termios before = session.initialTerminalMode();
    const termios after = session.terminalMode();
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_EQ(after.c_oflag, before.c_oflag);
  }

  TempDirectory directory_;
};

// One command line and its outcome. For status 2 `errors` is just the beginning, while for 0 and 1
// it is the whole text.
struct ArgumentCase {
  const char* name;
  std::vector<std::string> arguments;
  int status;
  const char* output;  // how standard output starts; "" for nothing
  const char* errors;  // how standard error starts; "" for nothing
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ArgumentCase. Failures then show the name instead of raw bytes.
void PrintTo(const ArgumentCase& c, std::ostream* out) { *out << c.name; }

const char* const kTryHelp = "\nTry 'surface --help' for more information.\n";

// The usage's own lines are checked in-process against the option table.
const char* const kUsageLine = "Usage: surface ";

// What the arguments mean is told by the parser's own tests. Here, each answer the arguments
// alone decide, once (the usage and the version on standard output with 0, a refusal on
// standard error with 2), and the failures only a run meets (1).
const ArgumentCase kArgumentCases[] = {
    {"Help", {"--help"}, 0, kUsageLine, ""},
    {"Version", {"--version"}, 0, "surface 1.1\nCopyright (C) 2026 the surface authors.\n", ""},
    {"DumpAndLoad",
     {"--dump", "--load"},
     2,
     "",
     "surface: --dump and --load cannot be given together\n"},
    {"ViewOfTheMissingTable",
     {"--view"},
     1,
     "",
     "surface: cannot open surface.dat: No such file or directory\n"},
    {"ADirectoryThatIsNot",
     {"-C", "absent", "--dump"},
     1,
     "",
     "surface: cannot enter absent: No such file or directory\n"},
    {"DumpOfTheMissingTable",
     {"--dump"},
     1,
     "",
     "surface: cannot open surface.dat: No such file or directory\n"},
    {"DumpOfAMissingFile",
     {"--dump", "other.dat"},
     1,
     "",
     "surface: cannot open other.dat: No such file or directory\n"},
    {"LoadOfAMissingListing",
     {"--load", "absent.txt"},
     1,
     "",
     "surface: cannot open absent.txt: No such file or directory\n"},
};

// Each case gets its own fixture and so an empty directory, which DumpOfTheMissingTable depends
// on.
class Arguments : public ShellTest, public ::testing::WithParamInterface<ArgumentCase> {};

TEST_P(Arguments, AnswerOnTheRightStreamWithoutTouchingTheTerminalOrCreatingTheTable) {
  const ArgumentCase& argumentCase = GetParam();
  PtySession session(withArguments(argumentCase.arguments));
  expectQuietEnd(session, argumentCase.status);
  EXPECT_TRUE(fileText("out").starts_with(argumentCase.output)) << fileText("out");
  EXPECT_EQ(fileText("out").empty(), std::string_view(argumentCase.output).empty());
  std::string errors = fileText("err");
  EXPECT_TRUE(errors.starts_with(argumentCase.errors)) << errors;
  if (argumentCase.status == 2) {
    EXPECT_TRUE(errors.ends_with(kTryHelp)) << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 2) << errors;
  } else {
    EXPECT_EQ(errors, argumentCase.errors);
  }
  EXPECT_FALSE(std::filesystem::exists(path("surface.dat")));
}

INSTANTIATE_TEST_SUITE_P(CommandLine, Arguments, ::testing::ValuesIn(kArgumentCases), OwnName());

TEST_F(ShellTest, AScriptRunsHeadlessUnderATerminalTooSmallForTheEditor) {
  // The three digits become the bytes of tiles 0 to 2, while the space leaves none. The program
  // ends with the input, without a key to quit.
  writeFile(path("keys"), " 123");
  SessionOptions options = withArguments({});
  // One row fewer than the editor needs, which must not matter while both input and output are
  // files.
  options.rows = 24;
  options.standardInput = path("keys");
  PtySession session(options);
  expectQuietEnd(session, 0);
  EXPECT_EQ(readFile(path("surface.dat")), (std::vector<unsigned char>{1, 2, 3}));
  EXPECT_EQ(fileText("out"), "");
  EXPECT_EQ(fileText("err"), "");
}

// Every line of a refusal fits an 80-column console, which would otherwise wrap it inside a
// word.
void expectConsoleLines(const std::string& errors) {
  std::size_t start = 0;
  for (std::size_t end = errors.find('\n'); end != std::string::npos;
       start = end + 1, end = errors.find('\n', start)) {
    EXPECT_LE(end - start, kConsoleLineWidth) << errors.substr(start, end - start);
  }
  EXPECT_EQ(start, errors.size()) << "the last line has its line end";
}

TEST_F(ShellTest, TheSizeRefusalSaysHowToRunAScript) {
  SessionOptions options = withArguments({});
  options.rows = 24;
  options.standardOutput.reset();
  PtySession session(options);
  ASSERT_EQ(session.waitForExit(), ProcessEnd::exited(1));
  EXPECT_EQ(fileText("err"),
            "surface: needs a terminal of at least 80 x 25, this one is 80 x 24\n"
            "(a script runs without one: redirect both standard input and output)\n");
  expectConsoleLines(fileText("err"));
}

// For a name without an entry that is neither xterm's nor of its dialect's widespread
// terminals, the refusal says how to make it work.
TEST_F(ShellTest, ATerminalThatCannotMoveTheCursorIsRefusedInConsoleLines) {
  for (const char* term : {"dumb", "no-such-terminal"}) {
    SessionOptions options = withArguments({});
    options.standardOutput.reset();
    options.environment["TERM"] = term;
    SCOPED_TRACE(term);
    const bool hasEntry = std::string_view(term) == "dumb";
    PtySession session(options);
    expectQuietEnd(session, 1);
    std::string errors = fileText("err");
    expectConsoleLines(errors);
    std::replace(errors.begin(), errors.end(), '\n', ' ');
    EXPECT_TRUE(errors.starts_with(
        "surface: cannot draw on this terminal: TERM=" + std::string(term) + " "))
        << errors;
    if (!hasEntry) {
      for (const char* remedy : {"install ncurses-term", "run with TERM=xterm-256color"}) {
        EXPECT_NE(errors.find(remedy), std::string::npos) << errors;
      }
    }
    EXPECT_FALSE(std::filesystem::exists(path("surface.dat")));
  }
}

// After the report and its key prompt, once the terminal is given back.
TEST_F(ShellTest, ADirectoryNamedSurfaceDatIsNamedOnStandardError) {
  // Opening a directory for writing fails for root too, which a file without write permission
  // would not.
  std::filesystem::create_directory(path("surface.dat"));
  SessionOptions options = editorIn(directory_.path());
  // Just the error output is redirected, as the report and its prompt have to appear on the
  // screen.
  options.standardError = path("err");
  PtySession session(options);
  ASSERT_TRUE(session.waitForText(22, 1, "Hit any key")) << session.screenText();
  EXPECT_EQ(fileText("err"), "") << "written before the terminal was given back";
  // Keys typed during the pause before the wait are thrown away: type until one is taken.
  for (int key = 0; key < 50 && !session.waitForExit(std::chrono::milliseconds(100)); ++key) {
    // A wait of up to 100 ms precedes each key, so nothing is sent once the program has ended, and
    // the loop gives up after about five seconds.
    session.send("x");
  }
  ASSERT_EQ(session.processEnd(), ProcessEnd::exited(1));
  EXPECT_EQ(fileText("err"), "surface: cannot open surface.dat: Is a directory\n");
}

TEST_F(ShellTest, AWriteRefusedByASizeLimitIsNamedOnStandardError) {
  // A page is 128 tiles, so page 8 starts at 8 * 128 = 1024; the final 1 is the material put
  // there.
  writeFile(path("keys"), "g4\r1");  // archive 4 is page 8: tile 1024
  SessionOptions options = withArguments({});
  // Shells differ on whether the unit is 512 or 1024 bytes, but tile 1024 lies past the limit
  // either way. The exec lets the program's own status reach the session.
  options.command = {"/bin/sh", "-c", "ulimit -f 1 && exec " SURFACE_BINARY};
  options.standardInput = path("keys");
  PtySession session(options);
  expectQuietEnd(session, 1);
  EXPECT_EQ(fileText("err"), "surface: cannot write tile 1024 of surface.dat: File too large\n");
  EXPECT_NE(fileText("out").find("Disk full in module SURFACE!"), std::string::npos);
  // The table was created, but the refused write did not lengthen it.
  EXPECT_EQ(std::filesystem::file_size(path("surface.dat")), 0u);
}

// Redirected input that cannot be read is a failure, not the end of the keys.
TEST_F(ShellTest, AStandardInputThatCannotBeReadIsAFailureWithItsReason) {
  const struct {
    const char* redirection;
    const char* reason;
  } inputs[] = {{"< .", "Is a directory"}, {"0>/dev/null", "Bad file descriptor"}};
  for (const auto& input : inputs) {
    SCOPED_TRACE(input.redirection);
    SessionOptions options = withArguments({});
    options.command = {"/bin/sh", "-c", std::string("exec \"$0\" ") + input.redirection,
                       SURFACE_BINARY};
    PtySession session(options);
    expectQuietEnd(session, 1);
    EXPECT_EQ(fileText("err"),
              std::string("surface: cannot read standard input: ") + input.reason + "\n");
    EXPECT_NE(fileText("out").find("Device I/O error in module SURFACE!"), std::string::npos);
  }
}

// A table the user may write but not read (mode 222) is opened for writing only; its first
// read then fails for the reason the read-write open was refused.
TEST_F(ShellTest, ATableThatCannotBeReadIsRefusedForTheOpensReason) {
  chmod(directory_.path().c_str(), 0777);
  SKIP_UNLESS_ANOTHER_USER_CAN_RUN_IN(directory_.path());
  writeFile(path("surface.dat"), "abc");
  writeFile(path("keys"), "");
  chmod(path("surface.dat").c_str(), 0222);
  SessionOptions options = editorAsAnotherUserIn(directory_.path());
  options.standardInput = path("keys");
  options.standardOutput = path("out");
  options.standardError = path("err");
  PtySession session(options);
  expectQuietEnd(session, 1);
  EXPECT_EQ(fileText("err"), "surface: cannot read tile 0 of surface.dat: Permission denied\n");
}

// The tile lines of a listing, without its comments.
std::vector<std::string> tileLines(const std::string& listing) {
  std::vector<std::string> lines;
  std::istringstream in(listing);
  for (std::string line; std::getline(in, line);) {
    if (!line.starts_with('#')) lines.push_back(line);
  }
  return lines;
}

TEST_F(ShellTest, DumpListsEveryTileByMaterialNameOrByte) {
  std::vector<unsigned char> bytes;
  for (unsigned char byte = 0; byte <= 15; ++byte) bytes.push_back(byte);
  bytes.push_back(255);
  writeFile(path("small.dat"), bytes);
  PtySession session(withArguments({"--dump", "small.dat"}));
  expectQuietEnd(session, 0);
  const std::vector<std::string> expected = {"0 none",     "1 stone", "2 metal",   "3 wood",
                                             "4 flesh",    "5 water", "6 dirt",    "7 clay",
                                             "8 snow",     "9 ice",   "10 leaves", "11 cloth",
                                             "12 plant",   "13 goo",  "14 lava",   "15 byte 15",
                                             "16 byte 255"};
  EXPECT_EQ(tileLines(fileText("out")), expected);
  EXPECT_TRUE(fileText("out").starts_with("# 17 bytes: tiles 0-16\n")) << fileText("out");
  EXPECT_EQ(fileText("err"), "");
}

TEST_F(ShellTest, DumpStopsAtTheLastTileAndSaysWhatItLeftOut) {
  const std::string lastTile = std::to_string(kTileCount - 1);
  std::vector<unsigned char> bytes(kTileCount + 856, 3);
  bytes[kTileCount - 1] = 14;
  bytes[kTileCount] = 1;
  writeFile(path("surface.dat"), bytes);
  PtySession session(withArguments({"--dump"}));
  expectQuietEnd(session, 0);
  std::string listing = fileText("out");
  std::vector<std::string> lines = tileLines(listing);
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(kTileCount));
  EXPECT_EQ(lines.front(), "0 wood");
  EXPECT_EQ(lines.back(), lastTile + " lava");
  EXPECT_TRUE(listing.starts_with("# " + std::to_string(bytes.size()) + " bytes: tiles 0-" +
                                  lastTile + "; 856 bytes past tile " + lastTile +
                                  " left out\n# archive 0, page 0\n"))
      << listing.substr(0, 200);
  EXPECT_NE(listing.find("\n# archive " + std::to_string(kArchiveCount - 1) + ", page " +
                         std::to_string(kLastPage) + "\n" +
                         std::to_string(kLastPage * kTilesPerPage) + " wood\n"),
            std::string::npos);
  EXPECT_EQ(readFile(path("surface.dat")), bytes) << "only read";
}

}  // namespace
