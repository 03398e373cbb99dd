// surface.exe under Wine in a pseudo-terminal: Wine's console draws the console's cells on the
// terminal, and reads the terminal's keys as console key events, so the screen read back by
// the emulator is what a Windows console window shows. The program and Wine are named by the
// environment: SURFACE_WINDOWS_BINARY, SURFACE_WINE and WINEPREFIX.
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "e2e_support.h"
#include "harness/screen_differences.h"
#include "support/editor_screen.h"

namespace {

using namespace std::chrono_literals;

// Wine starts a console process in about a second, more when its prefix is cold.
constexpr std::chrono::milliseconds kWineStart{30000};

std::string fromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') {
    throw std::runtime_error(std::string(name) + " must name the Windows test's parts");
  }
  return value;
}

SessionOptions underWine(const std::filesystem::path& directory,
                         std::vector<std::string> arguments = {}) {
  SessionOptions options;
  // As the unit tests are started (cmake/mingw-w64-x86_64.cmake): in an address space laid
  // out the same each time, where Wine's loader always finds its places free.
  options.command = {"/usr/bin/setarch", "-R", fromEnvironment("SURFACE_WINE"),
                     fromEnvironment("SURFACE_WINDOWS_BINARY")};
  options.command.insert(options.command.end(), arguments.begin(), arguments.end());
  options.workingDirectory = directory;
  options.environment["WINEPREFIX"] = fromEnvironment("WINEPREFIX");
  options.environment["WINEDEBUG"] = "-all";
  options.pcPalette = true;
  return options;
}

// Types `key` again and again until the program ends. Wine's console reads the terminal's
// keys at once, so that the end of the report's pause, which throws the keys typed in it away,
// shows only in the first key taken after it.
std::optional<ProcessEnd> typedUntilExit(PtySession& session, std::string_view key) {
  constexpr std::chrono::milliseconds kRetype{50};
  const auto deadline = std::chrono::steady_clock::now() + kWineStart;
  while (std::chrono::steady_clock::now() < deadline) {
    session.send(key);
    if (auto end = session.waitForExit(kRetype)) return end;
  }
  return std::nullopt;
}

// Runs the program with standard input and output redirected to files, as a script does.
ProcessEnd runRedirected(const std::filesystem::path& directory, std::vector<std::string> command,
                         const std::string& input, const std::filesystem::path& output) {
  SessionOptions options = underWine(directory);
  options.command = std::move(command);
  writeFile(directory / "input", input);
  options.standardInput = directory / "input";
  options.standardOutput = output;
  options.standardError = directory / "errors";
  PtySession session(options);
  std::optional<ProcessEnd> end = session.waitForExit(kWineStart);
  return end.value_or(ProcessEnd::killedBy(0));
}

// Wine 8's console leaves the terminal's background as it was when a cell of light grey on
// black follows a cell of light grey on another colour (it resets the foreground only, which
// is unchanged): such a cell is checked by its character and its foreground alone.
std::string wineScreenDifferences(const PtySession& session, ExpectedScreen expected) {
  for (int row = 1; row <= expected.rows(); ++row) {
    for (int column = 1; column <= expected.columns(); ++column) {
      const std::optional<std::uint8_t> shown = session.attribute(row, column);
      if (expected.attribute(row, column) == 0x07 && shown && (*shown & 0x0F) == 0x07) {
        expected.recolor(row, column, column, *shown);
      }
    }
  }
  return screenDifferences(session, expected);
}

// Waits for the start-up screen's last row and for Wine's console to take the terminal's keys:
// it may draw before it turns the terminal's echo off.
void awaitEditor(PtySession& session) {
  ASSERT_TRUE(session.waitForText(20, 66, "[F1] for help", kWineStart)) << session.screenText();
  ASSERT_TRUE(session.waitUntil([&] { return session.inRawMode(); }));
}

class WindowsConsoleTest : public ::testing::Test {
 protected:
  std::filesystem::path surfacePath() const { return directory_.path() / "surface.dat"; }

  void expectScreen(PtySession& session, const EditorModel& model) {
    const ExpectedScreen expected = editorScreen(model);
    session.waitUntil([&] { return wineScreenDifferences(session, expected).empty(); }, kWineStart);
    EXPECT_EQ(wineScreenDifferences(session, expected), "") << session.screenText();
  }

  // What the Windows binary writes with `arguments` (into windows.txt) is what the Linux
  // binary writes, byte for byte.
  void expectTheLinuxOutput(const std::vector<std::string>& arguments) {
    std::vector<std::string> onLinux = {SURFACE_BINARY};
    onLinux.insert(onLinux.end(), arguments.begin(), arguments.end());
    const std::filesystem::path windowsOutput = directory_.path() / "windows.txt";
    const std::filesystem::path linuxOutput = directory_.path() / "linux.txt";
    ASSERT_EQ(runRedirected(directory_.path(), underWine(directory_.path(), arguments).command, "",
                            windowsOutput),
              ProcessEnd::exited(0));
    ASSERT_EQ(runRedirected(directory_.path(), onLinux, "", linuxOutput), ProcessEnd::exited(0));
    EXPECT_EQ(fileText(windowsOutput), fileText(linuxOutput));
  }

  TempDirectory directory_;
};

TEST_F(WindowsConsoleTest, ShowsTheStartUpScreenCellForCellAndTurnsAPage) {
  EditorModel model;
  model.file.resize(300);
  for (std::size_t i = 0; i < model.file.size(); ++i) {
    model.file[i] = static_cast<unsigned char>(i % 17);
  }
  writeFile(surfacePath(), model.file);
  PtySession session(underWine(directory_.path()));
  expectScreen(session, model);
  EXPECT_TRUE(session.waitUntil([&] { return !session.cursorVisible(); }));
  ASSERT_TRUE(session.waitUntil([&] { return session.inRawMode(); }));

  session.sendKeys({Key::PageDown});
  model.page = 1;
  expectScreen(session, model);
  EXPECT_EQ(readFile(surfacePath()), model.file) << "drawing never writes";
}

TEST_F(WindowsConsoleTest, AMaterialKeyWritesItsByteAndEscapeEndsWithStatusZero) {
  PtySession session(underWine(directory_.path()));
  awaitEditor(session);
  session.send("3");
  ASSERT_TRUE(session.waitForText(2, 5, "wood  ")) << session.screenText();
  EXPECT_EQ(readFile(surfacePath()), std::vector<unsigned char>{3});

  session.sendKeys({Key::F1});
  ASSERT_TRUE(session.waitForText(5, 1, "       [~] = none         [8] = snow"))
      << session.screenText();
  // The help screen may still be coming in below the row waited for.
  ASSERT_TRUE(session.waitForText(13, 50, "[ESC] = quit")) << session.screenText();
  EXPECT_EQ(session.rowText(13), "                                                 [ESC] = quit");
  session.sendKeys({Key::Escape});
  ASSERT_TRUE(session.waitForText(2, 5, "wood  ")) << session.screenText();

  session.sendKeys({Key::Escape});
  ASSERT_EQ(session.waitForExit(kWineStart), ProcessEnd::exited(0)) << session.screenText();
  EXPECT_EQ(session.rowText(3), std::string(80, '_'));
  EXPECT_TRUE(session.cursorVisible());
}

// Wine's console sends Ctrl+C as a console event rather than a key: the break key all the same.
TEST_F(WindowsConsoleTest, CtrlCAtTheGoToPromptIsTheBreakKey) {
  PtySession session(underWine(directory_.path()));
  awaitEditor(session);
  session.send("g");
  ASSERT_TRUE(session.waitForText(20, 3, " Go to ART file? ")) << session.screenText();
  session.send("12");
  ASSERT_TRUE(session.waitForText(20, 20, "12")) << session.screenText();
  session.send("\x03");
  ASSERT_TRUE(session.waitForText(20, 22, "*Break*")) << session.screenText();
  ASSERT_TRUE(session.waitUntil([&] {
    return session.screenText().find("Hit any key to return to system") != std::string::npos;
  })) << session.screenText();
  EXPECT_EQ(typedUntilExit(session, "x"), ProcessEnd::exited(0)) << session.screenText();
}

TEST_F(WindowsConsoleTest, AConsoleSmallerThanTheScreenIsRefused) {
  SessionOptions options = underWine(directory_.path());
  options.rows = 24;
  options.standardError = directory_.path() / "errors";
  PtySession session(options);
  ASSERT_EQ(session.waitForExit(kWineStart), ProcessEnd::exited(1)) << session.screenText();
  EXPECT_NE(fileText(directory_.path() / "errors").find("this one is 80 x 24"), std::string::npos)
      << fileText(directory_.path() / "errors");
  EXPECT_FALSE(std::filesystem::exists(surfacePath()));
}

TEST_F(WindowsConsoleTest, AHeadlessScriptEditsTheFile) {
  const ProcessEnd end = runRedirected(directory_.path(), underWine(directory_.path()).command,
                                       " 123", directory_.path() / "out");
  EXPECT_EQ(end, ProcessEnd::exited(0)) << fileText(directory_.path() / "errors");
  EXPECT_EQ(readFile(surfacePath()), (std::vector<unsigned char>{1, 2, 3}));
}

// A headless script's failure: the report as a plain line on standard output, no wait for a
// key, then the line on standard error and status 1.
TEST_F(WindowsConsoleTest, AHeadlessScriptsFailureIsReportedOnStandardOutput) {
  std::filesystem::create_directory(surfacePath());
  const ProcessEnd end = runRedirected(directory_.path(), underWine(directory_.path()).command, "",
                                       directory_.path() / "out");
  EXPECT_EQ(end, ProcessEnd::exited(1));
  const std::string report = fileText(directory_.path() / "out");
  EXPECT_EQ(report.rfind("\nPath/File access error in module SURFACE! at address ", 0), 0U)
      << report;
  const std::string errors = fileText(directory_.path() / "errors");
  EXPECT_EQ(errors.rfind("surface: cannot open surface.dat: ", 0), 0U) << errors;
}

// ASCII text as Windows PowerShell 5.1's `>` and Out-File save it: UTF-16LE after its
// byte-order mark, with CRLF line ends.
std::string asPowerShellWritesIt(const std::string& text) {
  std::string saved = "\xFF\xFE";
  for (char c : text) {
    if (c == '\n') saved += std::string("\r\0", 2);
    saved += c;
    saved += '\0';
  }
  return saved;
}

// The shell modes write what the Linux binary writes, byte for byte, and a dump loaded
// elsewhere makes the same file, loaded from a pipe or, saved by PowerShell, from a file.
TEST_F(WindowsConsoleTest, DumpPictureAndLoadGiveWhatTheLinuxBinaryGives) {
  std::vector<unsigned char> bytes(kTileCount + 856);  // bytes past the tiles too
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i * 7 % 23);
  writeFile(surfacePath(), bytes);
  // The picture first, so that the dump's text is left for the load.
  for (const char* mode : {"--picture", "--dump"}) {
    SCOPED_TRACE(mode);
    ASSERT_NO_FATAL_FAILURE(expectTheLinuxOutput({mode}));
  }

  TempDirectory elsewhere;
  std::vector<std::string> load = underWine(elsewhere.path(), {"--load"}).command;
  ASSERT_EQ(runRedirected(elsewhere.path(), load, fileText(directory_.path() / "windows.txt"),
                          elsewhere.path() / "out"),
            ProcessEnd::exited(0))
      << fileText(elsewhere.path() / "errors");
  const std::vector<unsigned char> firstTiles(bytes.begin(), bytes.begin() + kTileCount);
  EXPECT_EQ(readFile(elsewhere.path() / "surface.dat"), firstTiles);

  TempDirectory fromPowerShell;
  writeFile(fromPowerShell.path() / "tiles.txt",
            asPowerShellWritesIt(fileText(directory_.path() / "windows.txt")));
  std::vector<std::string> loadFile =
      underWine(fromPowerShell.path(), {"--load", "tiles.txt"}).command;
  ASSERT_EQ(runRedirected(fromPowerShell.path(), loadFile, "", fromPowerShell.path() / "out"),
            ProcessEnd::exited(0))
      << fileText(fromPowerShell.path() / "errors");
  EXPECT_EQ(readFile(fromPowerShell.path() / "surface.dat"), firstTiles);
}

// A sparse table of 20 GiB is listed from its size, as on Linux, not read to its end.
TEST_F(WindowsConsoleTest, ASparseTableIsDumpedAsOnLinux) {
  writeFile(surfacePath(), std::vector<unsigned char>{7});
  std::filesystem::resize_file(surfacePath(), std::uintmax_t{20} << 30);
  expectTheLinuxOutput({"--dump"});
}

// NUL is what /dev/null is on Linux: an empty listing to --load, no regular file to --dump.
TEST_F(WindowsConsoleTest, TheNulDeviceIsAnEmptyListing) {
  const std::filesystem::path errors = directory_.path() / "errors";
  ASSERT_EQ(runRedirected(directory_.path(),
                          underWine(directory_.path(), {"--load", "NUL"}).command, "",
                          directory_.path() / "out"),
            ProcessEnd::exited(0));
  EXPECT_EQ(fileText(errors), "");
  EXPECT_TRUE(std::filesystem::exists(surfacePath())) << "created, as on Linux";
  EXPECT_EQ(readFile(surfacePath()), std::vector<unsigned char>{});

  ASSERT_EQ(runRedirected(directory_.path(),
                          underWine(directory_.path(), {"--dump", "NUL"}).command, "",
                          directory_.path() / "out"),
            ProcessEnd::exited(1));
  EXPECT_EQ(fileText(errors), "surface: cannot open NUL: not a regular file\n");
}

// Both but where --help sends the reader for the manual: Windows has no manual pages.
void replaceText(std::string& text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
}

TEST_F(WindowsConsoleTest, HelpAndVersionAreTheLinuxBinarysButForTheManual) {
  for (const char* option : {"--help", "--version"}) {
    std::vector<std::string> windows = underWine(directory_.path(), {option}).command;
    ASSERT_EQ(runRedirected(directory_.path(), windows, "", directory_.path() / "windows.txt"),
              ProcessEnd::exited(0));
    ASSERT_EQ(runRedirected(directory_.path(), {SURFACE_BINARY, option}, "",
                            directory_.path() / "linux.txt"),
              ProcessEnd::exited(0));
    std::string expected = fileText(directory_.path() / "linux.txt");
    replaceText(expected, "the manual page, surface(1).\n",
                "README.md and surface.txt, which come with surface.exe.\n");
    EXPECT_EQ(fileText(directory_.path() / "windows.txt"), expected) << option;
  }
}

// -C names the folder every mode works in; --view shows the table and writes nothing.
TEST_F(WindowsConsoleTest, DirectoryAndViewWorkAsOnLinux) {
  std::filesystem::create_directory(directory_.path() / "mod");
  writeFile(directory_.path() / "mod" / "surface.dat", std::vector<unsigned char>{4, 5});
  expectTheLinuxOutput({"-C", "mod", "--dump"});

  PtySession session(underWine(directory_.path(), {"-C", "mod", "--view"}));
  awaitEditor(session);
  ASSERT_TRUE(session.waitForText(22, 72, "view only")) << session.screenText();
  session.send("3");
  session.sendKeys({Key::Escape});
  ASSERT_EQ(session.waitForExit(kWineStart), ProcessEnd::exited(0)) << session.screenText();
  EXPECT_EQ(readFile(directory_.path() / "mod" / "surface.dat"),
            (std::vector<unsigned char>{4, 5}));
}

// A table only viewed is never created: a missing one is refused before the console is taken.
TEST_F(WindowsConsoleTest, ViewingAMissingTableIsRefused) {
  SessionOptions options = underWine(directory_.path(), {"--view"});
  options.standardError = directory_.path() / "errors";
  PtySession session(options);
  ASSERT_EQ(session.waitForExit(kWineStart), ProcessEnd::exited(1)) << session.screenText();
  EXPECT_EQ(fileText(directory_.path() / "errors"),
            "surface: cannot open surface.dat: No such file or directory\n");
  EXPECT_FALSE(std::filesystem::exists(surfacePath()));
}

// The editor follows the name: the next page drawn and the next material written go to the file
// renamed over the table, told apart by the volume and the file index Windows reports.
TEST_F(WindowsConsoleTest, AFileRenamedOverTheTableIsFollowed) {
  writeFile(surfacePath(), std::vector<unsigned char>{1});
  PtySession session(underWine(directory_.path()));
  awaitEditor(session);
  writeFile(directory_.path() / "new.dat", std::vector<unsigned char>{9, 9});
  std::filesystem::rename(directory_.path() / "new.dat", surfacePath());
  session.sendKeys({Key::PageDown});
  ASSERT_TRUE(session.waitForText(2, 1, tileLabel(kTilesPerPage))) << session.screenText();
  session.sendKeys({Key::PageUp});
  ASSERT_TRUE(session.waitForText(2, 5, "ice   ")) << session.screenText();
  session.send("5");
  ASSERT_TRUE(session.waitForText(2, 5, "water ")) << session.screenText();
  EXPECT_EQ(readFile(surfacePath()), (std::vector<unsigned char>{5, 9}));
  session.sendKeys({Key::Escape});
  EXPECT_EQ(session.waitForExit(kWineStart), ProcessEnd::exited(0)) << session.screenText();
}

// The failure report on the console: a folder named surface.dat cannot be opened; the report
// waits for a key, and the program ends with status 1 and the plain line on standard error.
TEST_F(WindowsConsoleTest, AFailureIsReportedAndWaitsForAKey) {
  std::filesystem::create_directory(surfacePath());
  SessionOptions options = underWine(directory_.path());
  options.standardError = directory_.path() / "errors";
  PtySession session(options);
  ASSERT_TRUE(session.waitForText(22, 1, "Hit any key to return to system", kWineStart))
      << session.screenText();
  EXPECT_EQ(session.rowText(20).find("Path/File access error in module SURFACE! at address "), 0U)
      << session.rowText(20);
  ASSERT_TRUE(session.waitUntil([&] { return session.inRawMode(); }));
  EXPECT_EQ(typedUntilExit(session, "x"), ProcessEnd::exited(1)) << session.screenText();
  EXPECT_EQ(fileText(directory_.path() / "errors").rfind("surface: cannot open surface.dat: ", 0),
            0U)
      << fileText(directory_.path() / "errors");
}

}  // namespace
