// Real faults through the real binary: the report, the key prompt, the exit status and the
// terminal given back.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <fstream>
#include <functional>

#include "e2e_support.h"

using namespace std::chrono_literals;

namespace {

// The message in front of " in module SURFACE! at address XXXX:XXXX"; the report is written
// over what the row showed, and the rest of the row keeps its cells.
std::string reportedMessage(const std::string& line) {
  const std::string marker = " in module SURFACE! at address ";
  std::size_t at = line.find(marker);
  std::size_t location = at + marker.size();
  bool hex = at != std::string::npos && at > 0 && line.size() >= location + 9 &&
             line[location + 4] == ':';
  for (int i : {0, 1, 2, 3, 5, 6, 7, 8}) {
    hex = hex && std::isxdigit(static_cast<unsigned char>(line[location + i])) &&
          !std::islower(static_cast<unsigned char>(line[location + i]));
  }
  return hex ? line.substr(0, at) : "no report: " + line;
}

// After the prompt shows, a key typed during the pause is thrown away and one typed after it
// ends the program.
void expectPromptWaitsForALateKey(PtySession& session, int promptRow) {
  ASSERT_TRUE(session.waitForText(promptRow, 1, "Hit any key to return to system"))
      << session.screenText();
  session.send("x");
  EXPECT_FALSE(session.waitForExit(FailureReport::kPause * 3 / 5))
      << "a key typed before the prompt's wait ended it";
  ASSERT_TRUE(awaitTheKeyWaitPastThePause(session));
  session.send("y");
  auto end = session.waitForExit();
  ASSERT_TRUE(end);
  EXPECT_EQ(*end, ProcessEnd::exited(1));
  EXPECT_FALSE(session.inRawMode());
  EXPECT_TRUE(session.echoOn());
  EXPECT_TRUE(session.cursorVisible());
}

}  // namespace

// A FIFO that the user may only read would hold a waiting open up for good.
TEST(FailureEnding, WhatIsNoRegularFileFailsAtStartWithoutWaiting) {
  const struct {
    const char* kind;
    bool unprivileged;
    std::function<void(const std::filesystem::path&)> make;
  } kinds[] = {
      {"device behind a link", false,
       [](const auto& path) { std::filesystem::create_symlink("/dev/full", path); }},
      {"read-only FIFO", true, [](const auto& path) { ASSERT_EQ(mkfifo(path.c_str(), 0444), 0); }},
  };
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.kind);
    TempDirectory directory;
    chmod(directory.path().c_str(), 0777);
    kind.make(directory.path() / "surface.dat");
    // Root would open the FIFO for writing whatever its mode; any other user, the test's own
    // included, may only read it.
    const bool asAnotherUser = kind.unprivileged && geteuid() == 0;
    if (asAnotherUser) {
      SKIP_UNLESS_ANOTHER_USER_CAN_RUN_IN(directory.path());
    }
    PtySession session(asAnotherUser ? editorAsAnotherUserIn(directory.path())
                                     : editorIn(directory.path()));
    ASSERT_TRUE(session.waitForText(22, 1, "Hit any key")) << session.screenText();
    EXPECT_EQ(reportedMessage(session.rowText(20)), "Path/File access error");
    expectPromptWaitsForALateKey(session, 22);
  }
}

TEST(FailureEnding, ReadOnlyFileShowsPagesAndRefusesTheFirstWrite) {
  TempDirectory directory;
  chmod(directory.path().c_str(), 0777);
  SKIP_UNLESS_ANOTHER_USER_CAN_RUN_IN(directory.path());
  writeFile(directory.path() / "surface.dat", std::string(5, '\x02'));
  chmod((directory.path() / "surface.dat").c_str(), 0444);
  PtySession session(editorAsAnotherUserIn(directory.path()));
  expectStartUpScreen(session);
  EXPECT_EQ(session.text(2, 5, 6), "metal ");
  EXPECT_EQ(session.text(22, 72, 9), "read only") << "told before the first key";
  EXPECT_EQ(session.attribute(22, 72), 0x07);
  session.sendKeys({Key::Right});
  ASSERT_TRUE(session.waitForText(18, 38, " 1 "));
  session.send("9");
  ASSERT_TRUE(session.waitForText(6, 1, "Hit any key")) << session.screenText();
  EXPECT_EQ(session.text(2, 15, 6), "ice   ");
  EXPECT_EQ(reportedMessage(session.rowText(4)), "Path/File access error");
  expectPromptWaitsForALateKey(session, 6);
  EXPECT_EQ(readFile(directory.path() / "surface.dat"), std::vector<unsigned char>(5, 2));
}

TEST(FailureEnding, DirectoryNamedSurfaceDatFailsAtStart) {
  TempDirectory directory;
  std::filesystem::create_directory(directory.path() / "surface.dat");
  PtySession session(editorIn(directory.path()));
  // The open comes right after the title bar, with the print position on row 19.
  ASSERT_TRUE(session.waitForText(22, 1, "Hit any key")) << session.screenText();
  EXPECT_EQ(session.text(1, 22, 5), "TARNO");
  EXPECT_EQ(reportedMessage(session.rowText(20)), "Path/File access error");
  EXPECT_EQ(session.rowText(21), "");
  expectPromptWaitsForALateKey(session, 22);
}

TEST(FailureEnding, RedirectedOutputGetsThePlainReportAndNothingWaits) {
  TempDirectory directory;
  std::filesystem::create_directory(directory.path() / "surface.dat");
  SessionOptions options = editorIn(directory.path());
  options.standardOutput = directory.path() / "report.txt";
  PtySession session(options);
  auto end = session.waitForExit(2s);
  ASSERT_TRUE(end) << "the program waited although its output is not the terminal";
  EXPECT_EQ(*end, ProcessEnd::exited(1));
  auto report = readFile(directory.path() / "report.txt");
  std::string text(report.begin(), report.end());
  ASSERT_GE(text.size(), 2u);
  EXPECT_EQ(text.front(), '\n');
  EXPECT_EQ(text.back(), '\n');
  EXPECT_EQ(reportedMessage(text.substr(1, text.size() - 2)), "Path/File access error");
  EXPECT_EQ(text.find("Hit any key"), std::string::npos);
  EXPECT_FALSE(session.inRawMode());
}

// Each signal that ends a process by default, but for a crash: the key typed before it is in
// the file, the terminal as it was, the screen kept and the cursor on a fresh line below it,
// and then the program dies by the signal, as its parent must see.
TEST(FailureEnding, TerminatingSignalsGiveTheTerminalBack) {
  for (int signalNumber :
       {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGALRM, SIGUSR1, SIGUSR2, SIGPROF, SIGVTALRM, SIGIO,
        SIGPWR, SIGSTKFLT, SIGXCPU, SIGSYS, SIGTRAP, SIGRTMIN, SIGRTMAX}) {
    SCOPED_TRACE(strsignal(signalNumber));
    TempDirectory directory;
    SessionOptions options = editorIn(directory.path());
    options.rows = 30;
    PtySession session(options);
    expectStartUpScreen(session);
    session.send("3");
    ASSERT_TRUE(session.waitForText(2, 5, "wood  ")) << session.screenText();
    session.signal(signalNumber);
    auto end = session.waitForExit();
    ASSERT_TRUE(end);
    EXPECT_EQ(*end, ProcessEnd::killedBy(signalNumber));
    EXPECT_EQ(readFile(directory.path() / "surface.dat"), std::vector<unsigned char>{3});
    const termios before = session.initialTerminalMode();
    const termios after = session.terminalMode();
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_TRUE(session.cursorVisible());
    EXPECT_EQ(session.text(1, 22, 5), "TARNO") << "the screen is kept";
    EXPECT_EQ(session.cursorRow(), 26);
    EXPECT_EQ(session.cursorColumn(), 1);
  }
}

TEST(FailureEnding, TerminateSignalEndsAnEndlessRedirectedInput) {
  TempDirectory directory;
  SessionOptions options = editorIn(directory.path());
  options.command = {"/bin/sh", "-c", "yes 3 | sh -c 'echo $$ > editor.pid; exec \"$0\"' \"$0\"",
                     SURFACE_BINARY};
  PtySession session(options);
  ASSERT_TRUE(session.waitForText(2, 5, "wood  ")) << session.screenText();
  pid_t editor = -1;
  std::ifstream(directory.path() / "editor.pid") >> editor;
  ASSERT_GT(editor, 0);
  kill(editor, SIGTERM);
  // The shell's status for a child that died of the signal.
  EXPECT_EQ(session.waitForExit(), ProcessEnd::exited(128 + SIGTERM));
  EXPECT_FALSE(session.inRawMode());
}

// What the shell had ignored (a background job's SIGINT, a trap '') stays ignored: the keys
// typed after those signals still act, and another signal still ends the editor.
TEST(FailureEnding, SignalsIgnoredAtStartStayIgnored) {
  TempDirectory directory;
  SessionOptions options = editorIn(directory.path());
  options.command = {"/bin/sh", "-c", "trap '' INT HUP USR1 && exec \"$0\"", SURFACE_BINARY};
  PtySession session(options);
  expectStartUpScreen(session);
  for (int signalNumber : {SIGINT, SIGHUP, SIGUSR1}) session.signal(signalNumber);
  session.send("3");
  ASSERT_TRUE(session.waitForText(2, 5, "wood  ")) << session.screenText();
  EXPECT_FALSE(session.processEnd());
  session.signal(SIGTERM);
  EXPECT_EQ(session.waitForExit(), ProcessEnd::killedBy(SIGTERM));
  EXPECT_FALSE(session.inRawMode());
}

// nohup with the keys from a pipe that stays open: the hangup changes nothing, and the keys
// still to come are applied.
TEST(FailureEnding, NohupKeepsAScriptedRunGoingThroughAHangup) {
  TempDirectory directory;
  SessionOptions options = editorIn(directory.path());
  options.command = {"/bin/sh", "-c", "mkfifo keys && exec nohup \"$0\" <keys >/dev/null 2>&1",
                     SURFACE_BINARY};
  PtySession session(options);
  const std::filesystem::path keys = directory.path() / "keys";
  ASSERT_TRUE(session.waitUntil([&] { return std::filesystem::exists(keys); }));
  std::ofstream writer(keys, std::ios::binary);
  writer << " 3" << std::flush;
  const std::filesystem::path table = directory.path() / "surface.dat";
  ASSERT_TRUE(session.waitUntil([&] { return readFile(table).size() == 1; }));
  session.signal(SIGHUP);
  EXPECT_FALSE(session.waitForExit(100ms)) << "ended by the hangup";
  writer << "4" << std::flush;
  writer.close();
  EXPECT_EQ(session.waitForExit(), ProcessEnd::exited(0));
  EXPECT_EQ(readFile(table), (std::vector<unsigned char>{3, 4}));
}

// Under a file size limit the write beyond it fails and is reported; nothing is written
// beyond the limit.
TEST(FailureEnding, WriteBeyondTheFileSizeLimitReportsDiskFull) {
  TempDirectory directory;
  SessionOptions options = editorIn(directory.path());
  options.command = {"/bin/sh", "-c", "ulimit -f 1 && exec \"$0\"", SURFACE_BINARY};
  PtySession session(options);
  expectStartUpScreen(session);
  session.send("3g8\r");  // tile 0, then archive 8: tile 2048
  ASSERT_TRUE(session.waitForText(18, 38, " 2048 ")) << session.screenText();
  session.send("3");
  ASSERT_TRUE(session.waitForText(4, 1, "Disk full")) << session.screenText();
  EXPECT_EQ(reportedMessage(session.rowText(4)), "Disk full");
  expectPromptWaitsForALateKey(session, 6);
  EXPECT_EQ(readFile(directory.path() / "surface.dat"), std::vector<unsigned char>{3});
}

// Where the ending writes is no way out: a pipe whose reader has gone before the report of a
// directory named surface.dat or "*Break*" at the go-to prompt, standard output (and error)
// closed, whose numbers the program's own descriptors then take, or open for reading only.
TEST(FailureEnding, EndingsWrittenNowhereKeepTheirStatus) {
  const struct {
    const char* ending;
    const char* redirection;
    bool surfaceIsADirectory;
    const char* status;
  } endings[] = {
      {"report to a closed pipe", ">&4 4>&-", true, "1\n"},
      {"*Break* to a closed pipe", ">&4 4>&-", false, "0\n"},
      {"report with standard output closed", ">&-", true, "1\n"},
      {"report with standard output and error closed", ">&- 2>&-", true, "1\n"},
      {"report with standard output a pipe's reading end", "1<out 4>&-", true, "1\n"},
  };
  for (const auto& ending : endings) {
    SCOPED_TRACE(ending.ending);
    TempDirectory directory;
    if (ending.surfaceIsADirectory) {
      std::filesystem::create_directory(directory.path() / "surface.dat");
    }
    SessionOptions options = editorIn(directory.path());
    options.command = {"/bin/sh", "-c",
                       "mkfifo out && exec 3<>out 4>out 3<&- && \"$0\" " +
                           std::string(ending.redirection) + "; echo $? > status",
                       SURFACE_BINARY};
    PtySession session(options);
    if (!ending.surfaceIsADirectory) {
      expectStartUpScreen(session);
      session.send("g12");
      ASSERT_TRUE(session.waitForText(20, 3, " Go to ART file? 12")) << session.screenText();
      session.send("\x03");
    }
    ASSERT_EQ(session.waitForExit(), ProcessEnd::exited(0)) << session.screenText();
    auto status = readFile(directory.path() / "status");
    EXPECT_EQ(std::string(status.begin(), status.end()), ending.status);
    EXPECT_FALSE(session.inRawMode());
    EXPECT_TRUE(session.echoOn());
    EXPECT_TRUE(session.cursorVisible());
  }
}
