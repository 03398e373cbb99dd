// The editor's start-up screen, also on terminals without a terminfo entry, and its two ways
// out of a plain start: Escape, and a terminal too small for the screen.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "e2e_support.h"
#include "harness/screen_differences.h"
#include "support/case_name.h"
#include "support/editor_screen.h"

namespace {

// Page 0 of `file` with the cursor on tile 0 and advance mode off.
ExpectedScreen startupScreen(const std::vector<unsigned char>& file) {
  EditorModel model;
  model.file = file;
  return editorScreen(model);
}

class StartupTest : public ::testing::Test {
 protected:
  std::filesystem::path surfacePath() const { return directory_.path() / "surface.dat"; }

  // The file's bytes, or nothing when there is no file.
  std::optional<std::vector<unsigned char>> surfaceFile() const {
    if (!std::filesystem::exists(surfacePath())) return std::nullopt;
    return readFile(surfacePath());
  }

  TempDirectory directory_;
};

struct StartupCase {
  const char* name;
  std::optional<std::vector<unsigned char>> file;  // nothing: no file at start
};

void PrintTo(const StartupCase& c, std::ostream* out) { *out << c.name; }

std::vector<unsigned char> everyByteKind() {
  // Materials 0-14 and the bytes 15 and 16 that name none, over more than a page.
  std::vector<unsigned char> bytes(300);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i % 17);
  return bytes;
}

class StartupScreenTest : public StartupTest, public ::testing::WithParamInterface<StartupCase> {};

TEST_P(StartupScreenTest, ShowsPageZeroCellByCellAndLeavesTheFileAsItWas) {
  const std::optional<std::vector<unsigned char>>& file = GetParam().file;
  if (file) writeFile(surfacePath(), std::string(file->begin(), file->end()));
  PtySession session(editorIn(directory_.path()));
  const ExpectedScreen expected = startupScreen(file.value_or(std::vector<unsigned char>{}));

  session.waitUntil([&] { return screenDifferences(session, expected).empty(); });
  EXPECT_EQ(screenDifferences(session, expected), "") << session.screenText();
  EXPECT_FALSE(session.cursorVisible());
  // Drawing never writes: an absent file is created empty, a present one stays as it was.
  EXPECT_EQ(surfaceFile(), file.value_or(std::vector<unsigned char>{}));
  EXPECT_EQ(session.processEnd(), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    Files, StartupScreenTest,
    ::testing::Values(StartupCase{"NoFile", std::nullopt},
                      StartupCase{"EmptyFile", std::vector<unsigned char>{}},
                      StartupCase{"ShortFile", std::vector<unsigned char>{0, 3, 255, 14, 15, 10}},
                      StartupCase{"EveryByteKind", everyByteKind()}),
    OwnName());

struct NoEntryCase {
  const char* term;
  const char* colourTerm;  // nullptr: unset
  // Drawn only with the sequences every widespread terminal of xterm's dialect implements.
  bool commonOnly;
};

void PrintTo(const NoEntryCase& c, std::ostream* out) {
  *out << c.term << ' ' << (c.colourTerm ? c.colourTerm : "");
}

// The final bytes of the control sequences (ESC [ ... final) in the output, in order.
std::string controlSequenceFinals(std::string_view output) {
  std::string finals;
  for (std::size_t at = output.find("\x1b["); at != std::string_view::npos;
       at = output.find("\x1b[", at + 1)) {
    std::size_t final = output.find_first_not_of("0123456789;? ", at + 2);
    if (final != std::string_view::npos) finals += output[final];
  }
  return finals;
}

// Whether terminfo finds an entry of that name: it always also looks in the system's own
// directories, so an entry installed there cannot be hidden from the program.
bool entryInstalled(const std::string& term) {
  return std::system(("infocmp '" + term + "' >/dev/null 2>&1").c_str()) == 0;
}

// How many cells differ in their character or nearest PC colours: the 256-colour palette shows
// the PC's colours only nearly.
int cellsUnlike(const PtySession& session, const ExpectedScreen& expected) {
  int unlike = 0;
  for (int row = 1; row <= expected.rows(); ++row) {
    for (int column = 1; column <= expected.columns(); ++column) {
      const ScreenCell shown = session.cell(row, column);
      const std::uint8_t attribute = expected.attribute(row, column);
      unlike += shown.character != static_cast<unsigned char>(expected.character(row, column)) ||
                shown.foregroundIndex != (attribute & 0x0F) ||
                shown.backgroundIndex != (attribute >> 4 & 0x07) ||
                shown.blink != ((attribute & 0x80) != 0);
    }
  }
  return unlike;
}

class NoEntryTest : public StartupTest, public ::testing::WithParamInterface<NoEntryCase> {};

TEST_P(NoEntryTest, DrawsTheStartUpScreenAndTurnsAPageInTheColoursAsked) {
  const NoEntryCase& terminal = GetParam();
  if (entryInstalled(terminal.term)) GTEST_SKIP() << "TERM=" << terminal.term << " has an entry";
  SessionOptions options = editorIn(directory_.path());
  options.environment["TERM"] = terminal.term;
  options.environment["COLORTERM"] =
      terminal.colourTerm ? std::optional<std::string>(terminal.colourTerm) : std::nullopt;
  PtySession session(options);
  EditorModel model;
  for (int turn = 0; turn < 2; ++turn) {
    if (turn > 0) {
      session.sendKeys({Key::PageDown});
      model.turnPage(1);
    }
    const ExpectedScreen expected = editorScreen(model);
    session.waitUntil([&] { return cellsUnlike(session, expected) == 0; });
    ASSERT_EQ(cellsUnlike(session, expected), 0) << "page " << model.page << "\n"
                                                 << session.screenText();
  }
  const std::string_view output = session.bytesSince(0);
  // 24-bit colours (38;2;r;g;b, 48;2;r;g;b) only where COLORTERM asks for them, else the
  // 256-colour palette (38;5;n), of which the 24-bit form too takes the entries it has exactly.
  const bool trueColour = terminal.colourTerm != nullptr;
  EXPECT_EQ(output.find("8;2;") != std::string_view::npos, trueColour);
  if (!trueColour) {
    EXPECT_NE(output.find("8;5;"), std::string_view::npos);
  }
  // Moves, colours, clearing, modes, the cursor's shape: no repeat (b), no erase (K, X).
  const std::string finals = controlSequenceFinals(output);
  ASSERT_NE(finals.find('H'), std::string::npos) << "no cursor address among " << finals;
  if (terminal.commonOnly) {
    EXPECT_EQ(finals.find_first_not_of("HJhlmqABCDGd"), std::string::npos) << finals;
  }
  EXPECT_EQ(session.processEnd(), std::nullopt);
}

// Each terminal named in its own way, or as its entry is named, with and without 24-bit colours.
constexpr NoEntryCase kNoEntryCases[] = {
    {"alacritty", "truecolor", true},
    {"foot", nullptr, true},
    {"wezterm", "truecolor", true},
    {"st-256color", nullptr, true},
    {"xterm-kitty", "truecolor", true},
    {"xterm-ghostty", nullptr, true},
    {"contour", "24bit", true},
    {"rio", nullptr, true},
    {"konsole-256color", "truecolor", true},
    {"vte-256color", nullptr, true},
    {"mintty", "truecolor", true},
    {"iTerm2.app", nullptr, true},
    // Any other xterm variant: xterm's own sequences.
    {"xterm-no-such-variant-256color", nullptr, false},
};

INSTANTIATE_TEST_SUITE_P(Names, NoEntryTest, ::testing::ValuesIn(kNoEntryCases), CaseName());

TEST_F(StartupTest, EscapeEndsWithTheTerminalGivenBack) {
  PtySession session(editorIn(directory_.path()));
  ASSERT_TRUE(session.waitForText(20, 66, "[F1] for help")) << session.screenText();
  ASSERT_TRUE(session.waitUntil([&] { return session.attribute(2, 5) == 0x20; }));
  ASSERT_TRUE(session.inRawMode());

  session.sendKeys({Key::Escape});
  ASSERT_EQ(session.waitForExit(), ProcessEnd::exited(0)) << session.screenText();
  EXPECT_FALSE(session.inRawMode());
  EXPECT_TRUE(session.echoOn());
  const termios before = session.initialTerminalMode();
  const termios after = session.terminalMode();
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
  EXPECT_TRUE(session.cursorVisible());
}

class SmallTerminalTest : public StartupTest,
                          public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(SmallTerminalTest, RefusesToStartAndLeavesTheScreenAlone) {
  SessionOptions options = editorIn(directory_.path());
  options.rows = GetParam().first;
  options.columns = GetParam().second;
  options.standardError = directory_.path() / "errors";
  PtySession session(options);

  ASSERT_EQ(session.waitForExit(), ProcessEnd::exited(1)) << session.screenText();
  std::ifstream errors(directory_.path() / "errors");
  std::string message;
  std::getline(errors, message);
  EXPECT_FALSE(message.empty());
  EXPECT_EQ(session.bytesReceived(), 0u) << session.bytesSince(0);
  EXPECT_FALSE(session.inRawMode());
  EXPECT_EQ(surfaceFile(), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Sizes, SmallTerminalTest,
                         ::testing::Values(std::pair{24, 80}, std::pair{25, 79}, std::pair{10, 40}),
                         CaseName());

// How a start under an address-space limit went.
struct LimitedStart {
  bool started = false;  // the title showed
  std::optional<ProcessEnd> end;
  std::string errors;
  std::size_t bytesShown = 0;
  bool rawMode = false;
};

// The editor started under the shell's `ulimit` with `limit` ("-v 1024").
LimitedStart startUnderLimit(const std::filesystem::path& directory, const std::string& limit) {
  SessionOptions options = editorIn(directory);
  options.command = {"/bin/sh", "-c", "ulimit " + limit + " && exec \"$0\"", SURFACE_BINARY};
  options.standardError = directory / "errors";
  PtySession session(options);
  LimitedStart start;
  session.waitUntil([&] { return session.processEnd() || session.text(1, 22, 5) == "TARNO"; });
  start.started = session.text(1, 22, 5) == "TARNO";
  start.end = session.processEnd();
  std::ifstream errors(directory / "errors");
  start.errors.assign(std::istreambuf_iterator<char>(errors), {});
  start.bytesShown = session.bytesReceived();
  start.rawMode = session.inRawMode();
  return start;
}

LimitedStart startWithAddressSpace(const std::filesystem::path& directory, long kibibytes) {
  return startUnderLimit(directory, "-v " + std::to_string(kibibytes));
}

// The largest limit the program cannot start under, found by halving the gap between one too
// small to load it and one it starts under: there the allocation that fails is the program's
// own, not the loader's or the runtime's.
TEST_F(StartupTest, TooLittleMemoryToStartIsOneLineOnStandardErrorAndStatusOne) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer reserves more address space than any such limit";
#endif
  long tooSmall = 1024;
  long enough = 256 * 1024;
  ASSERT_FALSE(startWithAddressSpace(directory_.path(), tooSmall).started);
  ASSERT_TRUE(startWithAddressSpace(directory_.path(), enough).started);
  LimitedStart failed;
  while (enough - tooSmall > 64) {
    const long middle = (tooSmall + enough) / 2;
    LimitedStart start = startWithAddressSpace(directory_.path(), middle);
    if (start.started) {
      enough = middle;
    } else {
      tooSmall = middle;
      failed = start;
    }
  }
  SCOPED_TRACE("limit " + std::to_string(tooSmall) + " KiB");
  EXPECT_EQ(failed.end, ProcessEnd::exited(1));
  EXPECT_EQ(failed.errors, "surface: out of memory\n");
  EXPECT_EQ(failed.bytesShown, 0u) << "the terminal was written to";
  EXPECT_FALSE(failed.rawMode);
}

// A failure of the start itself, before the terminal is taken: with a fourth descriptor but no
// fifth, the program loads but cannot make the signal wake-up pipe.
TEST_F(StartupTest, NoDescriptorsForTheSignalPipeIsOneLineOnStandardErrorAndStatusOne) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizers' check of an object's type needs a pipe of its own";
#endif
  LimitedStart failed = startUnderLimit(directory_.path(), "-n 4");
  EXPECT_EQ(failed.end, ProcessEnd::exited(1));
  EXPECT_EQ(failed.errors, "surface: cannot make the signal wake-up pipe: Too many open files\n");
  EXPECT_EQ(failed.bytesShown, 0u) << "the terminal was written to";
  EXPECT_FALSE(failed.rawMode);
}

}  // namespace
