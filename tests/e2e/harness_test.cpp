// The harness checked against small shell programs whose output is known exactly.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <stdexcept>

#include "e2e_support.h"
#include "harness/pty_session.h"
#include "support/temp_directory.h"

namespace {

using std::chrono::milliseconds;

class HarnessTest : public ::testing::Test {
 protected:
  // Wraps the script as sh -c in the fixture's directory, so relative file names in it land there.
  // Tests adjust the returned options before they start a session.
  SessionOptions shell(const std::string& script) {
    SessionOptions options;
    options.command = {"/bin/sh", "-c", script};
    options.workingDirectory = directory_.path();
    return options;
  }

  // The temporary stream is closed at the end of the statement, so the text is in the file before
  // a session starts.
  void writeText(const std::string& name, const std::string& text) {
    std::ofstream(directory_.path() / name, std::ios::binary) << text;
  }

  // A fresh directory for each test, destroyed after the sessions, which are locals of the test
  // body.
  TempDirectory directory_;
};

TEST_F(HarnessTest, ReadsBackCharactersAndExactColoursAsPcAttributes) {
  PtySession session(
      shell("printf '\\033[38;2;255;255;85;48;2;170;0;0mAB"
            "\\033[0;5;38;2;170;170;170;48;2;0;0;170mC"
            "\\033[0;7;38;2;0;0;170;48;2;170;170;170mD"
            "\\033[0;38;5;196mE\\033[0m\\303\\251\\342\\224\\200'"));
  ASSERT_EQ(session.waitForExit(), ProcessEnd::exited(0));

  EXPECT_EQ(session.text(1, 1, 7), "ABCDEé─");
  EXPECT_EQ(session.cell(1, 1).character, U'A');
  EXPECT_EQ(session.cell(1, 1).foreground, (Rgb{0xFF, 0xFF, 0x55}));
  EXPECT_EQ(session.cell(1, 1).foregroundIndex, 14);
  EXPECT_EQ(session.cell(1, 1).backgroundIndex, 4);
  EXPECT_EQ(session.attribute(1, 2), 0x4E);
  EXPECT_TRUE(session.cell(1, 3).blink);
  EXPECT_EQ(session.attribute(1, 3), 0x97);  // blink adds 80h
  EXPECT_TRUE(session.cell(1, 4).reverse);
  EXPECT_EQ(session.attribute(1, 4), 0x17);  // as shown: blue on light grey swapped
  // Pure red is no palette entry: the nearest is 4, but there is no attribute byte.
  EXPECT_EQ(session.cell(1, 5).foregroundIndex, 4);
  EXPECT_EQ(session.attribute(1, 5), std::nullopt);
  // Cells the program never coloured carry the emulator's default colours, no PC pair.
  EXPECT_EQ(session.attribute(1, 6), std::nullopt);
  EXPECT_EQ(session.cell(2, 1).character, U' ');
}

TEST(PcPaletteTest, NearestEntryOfColoursOffThePalette) {
  struct Case {
    Rgb colour;
    int nearest;
  };
  for (const Case& c :
       {Case{{0xFF, 0x00, 0x00}, 4}, Case{{0xF0, 0xF0, 0xF0}, 15}, Case{{0x70, 0x70, 0x70}, 8},
        Case{{0x00, 0x00, 0xCD}, 1}, Case{{0xAF, 0x5F, 0x00}, 6}}) {
    EXPECT_EQ(nearestPaletteIndex(c.colour), c.nearest) << c.colour;
    EXPECT_EQ(exactPaletteIndex(c.colour), std::nullopt) << c.colour;
  }
  for (int index = 0; index < 16; ++index) {
    EXPECT_EQ(exactPaletteIndex(kPcPalette[index]), index);
  }
}

TEST_F(HarnessTest, ReportsExitStatusAndKillingSignal) {
  PtySession exits(shell("exit 3"));
  EXPECT_EQ(exits.waitForExit(), ProcessEnd::exited(3));

  PtySession killsItself(shell("kill -TERM $$"));
  EXPECT_EQ(killsItself.waitForExit(), ProcessEnd::killedBy(SIGTERM));

  // The exec puts sleep in the shell's place, so the signal reaches sleep itself and its end is
  // the session's end.
  PtySession waits(shell("printf ready; exec sleep 30"));
  ASSERT_TRUE(waits.waitForText(1, 1, "ready")) << waits.screenText();
  // A wait that times out gives nullopt and leaves the program running, so it can still be
  // signalled and waited for.
  EXPECT_EQ(waits.waitForExit(milliseconds{100}), std::nullopt);
  waits.signal(SIGINT);
  EXPECT_EQ(waits.waitForExit(), ProcessEnd::killedBy(SIGINT));
}

TEST_F(HarnessTest, DestructorEndsAProgramStillRunning) {
  // Kept outside the block because the session is gone by the time the pid is checked.
  pid_t pid;
  {
    PtySession session(shell("exec sleep 30"));
    pid = session.pid();
    // Signal 0 delivers nothing and just asks whether the pid exists. An unreaped zombie still
    // exists, so ESRCH below proves more than the kill.
    ASSERT_EQ(kill(pid, 0), 0);
  }
  EXPECT_EQ(kill(pid, 0), -1);  // killed and reaped
  EXPECT_EQ(errno, ESRCH);
}

TEST_F(HarnessTest, AProgramThatCannotStartThrows) {
  // Taken for its working directory; the command is replaced, so no shell stands between to turn
  // the failure into an exit status.
  SessionOptions options = shell("");
  options.command = {"/nonexistent/program"};
  EXPECT_THROW(PtySession session(options), std::runtime_error);
}

TEST_F(HarnessTest, TypedLineIsEchoedAndRead) {
  PtySession session(shell("read line; printf 'got:%s' \"$line\""));
  // The terminal's line mode turns the carriage return into the newline that read waits for. Its
  // echo moves the cursor to row 2, where the answer appears.
  session.send("abc\r");
  ASSERT_TRUE(session.waitForText(2, 1, "got:abc")) << session.screenText();
  EXPECT_EQ(session.rowText(1), "abc");
}

TEST_F(HarnessTest, NamedKeysArriveAsTheirSequences) {
  // The four keys make 4 + 3 + 3 + 1 = 11 bytes, after which head ends. "ready" is printed after
  // stty, so no key arrives while the terminal still edits lines.
  PtySession session(shell("stty raw -echo; printf ready; head -c 11 | od -An -tx1"));
  ASSERT_TRUE(session.waitForText(1, 1, "ready")) << session.screenText();
  session.sendKeys({Key::PageUp, Key::F1, Key::Up, Key::Escape});
  ASSERT_EQ(session.waitForExit(), ProcessEnd::exited(0));
  EXPECT_NE(session.screenText().find("1b 5b 35 7e 1b 4f 50 1b 5b 41 1b"), std::string::npos)
      << session.screenText();
}

TEST_F(HarnessTest, LineSettingsBeforeAndAfterTheProgram) {
  PtySession session(shell("stty raw -echo"));
  // This is the mode from before the program ran, so it holds whether or not stty has already
  // acted.
  EXPECT_NE(session.initialTerminalMode().c_lflag & ICANON, 0u);
  EXPECT_NE(session.initialTerminalMode().c_lflag & ECHO, 0u);
  ASSERT_EQ(session.waitForExit(), ProcessEnd::exited(0));
  // The program left the terminal raw, and the harness still sees it so.
  EXPECT_TRUE(session.inRawMode());
  EXPECT_FALSE(session.echoOn());

  PtySession polite(shell("stty raw -echo; stty sane"));
  ASSERT_EQ(polite.waitForExit(), ProcessEnd::exited(0));
  EXPECT_FALSE(polite.inRawMode());
  EXPECT_TRUE(polite.echoOn());
}

TEST_F(HarnessTest, CursorPositionVisibilityAndShape) {
  PtySession session(shell("printf '\\033[?25l\\033[5;10H\\033[4 q'; read x; printf '\\033[?25h'"));
  ASSERT_TRUE(session.waitUntil([&] { return !session.cursorVisible(); }));
  EXPECT_EQ(session.cursorRow(), 5);
  EXPECT_EQ(session.cursorColumn(), 10);
  EXPECT_TRUE(
      session.waitUntil([&] { return session.cursorShape() == TerminalCursorShape::Underline; }));
  session.send("\r");
  ASSERT_EQ(session.waitForExit(), ProcessEnd::exited(0));
  EXPECT_TRUE(session.cursorVisible());
}

TEST_F(HarnessTest, AnswersCursorPositionQueries) {
  PtySession session(
      shell("stty raw -echo; printf '\\033[3;7H\\033[6n'; r=$(head -c 6); "
            "printf '\\033[10;1H%s' \"${r#?}\""));
  ASSERT_EQ(session.waitForExit(), ProcessEnd::exited(0));
  EXPECT_EQ(session.text(10, 1, 5), "[3;7R") << session.screenText();
}

TEST_F(HarnessTest, ResizeChangesTheTerminalAndTheReadBack) {
  PtySession session(shell("stty size; read x; stty size"));
  ASSERT_TRUE(session.waitForText(1, 1, "25 80")) << session.screenText();
  // The resize comes before Enter, so the second stty sees the new size. The echoed Enter takes
  // row 2, which puts that answer on row 3.
  session.resize(30, 100);
  session.send("\r");
  ASSERT_TRUE(session.waitForText(3, 1, "30 100")) << session.screenText();
  EXPECT_EQ(session.rows(), 30);
  EXPECT_EQ(session.text(30, 1, 100), std::string(100, ' '));
}

TEST_F(HarnessTest, WaitForQuietEndsOnlyWhenTheOutputStops) {
  // The sleep keeps the program alive, so the quiet comes from silent output and not from its end.
  PtySession quiet(shell("printf x; exec sleep 30"));
  ASSERT_TRUE(quiet.waitForText(1, 1, "x"));
  EXPECT_TRUE(quiet.waitForQuiet(milliseconds{200}));

  PtySession endless(shell("exec yes"));
  // The second time bounds the whole wait: yes never pauses for 200 ms, so the call gives up after
  // 600 ms.
  EXPECT_FALSE(endless.waitForQuiet(milliseconds{200}, milliseconds{600}));
}

TEST_F(HarnessTest, BytesSinceAMark) {
  // With echo on, the Enter sent below would come back as output and be counted after the mark.
  PtySession session(shell("stty -echo; printf one; read x; printf two"));
  ASSERT_TRUE(session.waitForText(1, 1, "one"));
  const std::size_t mark = session.bytesReceived();
  session.send("\r");
  ASSERT_EQ(session.waitForExit(), ProcessEnd::exited(0));
  EXPECT_EQ(session.bytesSince(mark), "two");
  EXPECT_EQ(session.bytesReceived(), mark + 3);
}

TEST_F(HarnessTest, ControlledEnvironmentAndDirectory) {
  setenv("HARNESS_TEST_STRAY", "leaked", 1);
  const std::string script =
      "printf '%s|%s|%s|%s|%s|' \"$TERM\" \"$COLORTERM\" \"$LANG\" \"$LC_ALL\" "
      "\"$HARNESS_TEST_STRAY\"; pwd";
  PtySession defaults(shell(script));
  ASSERT_EQ(defaults.waitForExit(), ProcessEnd::exited(0));
  const std::string directory = directory_.path().string();
  EXPECT_EQ(defaults.rowText(1), "xterm-256color|truecolor|C.UTF-8|C.UTF-8||" + directory);

  SessionOptions options = shell(script);
  // A nullopt takes the variable away and a string replaces it. LC_ALL is not named and keeps its
  // default.
  options.environment = {{"COLORTERM", std::nullopt}, {"LANG", "C"}};
  PtySession changed(options);
  ASSERT_EQ(changed.waitForExit(), ProcessEnd::exited(0));
  EXPECT_EQ(changed.rowText(1), "xterm-256color||C|C.UTF-8||" + directory);
  // The variable belongs to the test process and would otherwise stay set for later tests.
  unsetenv("HARNESS_TEST_STRAY");
}

TEST_F(HarnessTest, InheritsOnlyTheStandardDescriptors) {
  // A descriptor the test process opened without close-on-exec must not reach the program.
  const int stray = open("/dev/null", O_RDONLY);
  ASSERT_GE(stray, 3);
  // The shell itself looks, without opening anything that would show up in the list.
  PtySession session(
      shell("i=0; while [ $i -lt 256 ]; do [ -e /proc/$$/fd/$i ] && printf '%s ' $i; i=$((i+1)); "
            "done; printf end"));
  ASSERT_EQ(session.waitForExit(), ProcessEnd::exited(0));
  close(stray);
  EXPECT_EQ(session.rowText(1), "0 1 2 end") << session.screenText();
}

TEST_F(HarnessTest, StandardStreamsFromAndToFiles) {
  writeText("input", "hello\n");
  SessionOptions options =
      shell("read line; echo \"out:$line\"; echo err >&2; echo tty > /dev/tty");
  options.standardInput = "input";
  options.standardOutput = "output";
  options.standardError = "errors";
  PtySession session(options);
  ASSERT_EQ(session.waitForExit(), ProcessEnd::exited(0));
  EXPECT_EQ(fileText(directory_.path() / "output"), "out:hello\n");
  EXPECT_EQ(fileText(directory_.path() / "errors"), "err\n");
  EXPECT_EQ(session.rowText(1), "tty");
}

TEST_F(HarnessTest, RunsAsAnUnprivilegedUser) {
  ASSERT_EQ(chmod(directory_.path().c_str(), 0777), 0);
  SKIP_UNLESS_ANOTHER_USER_CAN_RUN_IN(directory_.path());
  SessionOptions options = shell("echo $(id -u) $(id -g) $(id -G); touch made");
  options.unprivileged = true;
  PtySession session(options);
  ASSERT_EQ(session.waitForExit(), ProcessEnd::exited(0));
  EXPECT_EQ(session.rowText(1), "65534 65534 65534") << session.screenText();
  struct stat made {};
  ASSERT_EQ(stat((directory_.path() / "made").c_str(), &made), 0);
  EXPECT_EQ(made.st_uid, 65534u);
}

}  // namespace
