// The editor's start-up screen and its two ways out of a plain start: Escape, and a terminal
// too small for the screen.
#include <array>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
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
                         ::testing::Values(std::pair{24, 80}, std::pair{25, 79},
                                           std::pair{10, 40}), CaseName());

// How a start under an address-space limit went.
struct LimitedStart {
  bool started = false;  // the title showed
  std::optional<ProcessEnd> end;
  std::string errors;
  std::size_t bytesShown = 0;
  bool rawMode = false;
};

LimitedStart startWithAddressSpace(const std::filesystem::path& directory, long kibibytes) {
  SessionOptions options = editorIn(directory);
  options.command = {"/bin/sh", "-c", "ulimit -v " + std::to_string(kibibytes) + " && exec \"$0\"",
                     SURFACE_BINARY};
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

}  // namespace
