// The editor among a shell's jobs and signals: stopped and continued, in the background, with
// the stop signals ignored, and ended by a signal while its failure report waits for a key.
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "e2e_support.h"
#include "harness/screen_differences.h"
#include "support/editor_model.h"

namespace {

// The state letter of /proc/PID/status ('T' stopped, 'S' sleeping), '?' when it is gone.
char stateOf(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("State:\t", 0) == 0 && line.size() > 7) return line[7];
  }
  return '?';
}

// The signals a process ignores, as /proc/PID/status shows them: bit N - 1 for signal N.
unsigned long long ignoredSignals(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("SigIgn:\t", 0) == 0) return std::stoull(line.substr(8), nullptr, 16);
  }
  return 0;
}

unsigned long long bitOf(int signalNumber) { return 1ULL << (signalNumber - 1); }

// An interactive shell with job control in the terminal, its prompt "$ ".
SessionOptions interactiveShellIn(const std::filesystem::path& directory) {
  SessionOptions options = editorIn(directory);
  options.command = {"/bin/bash", "--norc", "--noprofile", "-i"};
  options.environment["PS1"] = "$ ";
  return options;
}

bool screenShows(const PtySession& session, const std::string& text) {
  return session.screenText().find(text) != std::string::npos;
}

// The one child of the shell, once it has one.
pid_t onlyChildOf(PtySession& session) {
  pid_t child = -1;
  const std::string children = "/proc/" + std::to_string(session.pid()) + "/task/" +
                               std::to_string(session.pid()) + "/children";
  session.waitUntil([&] { return bool(std::ifstream(children) >> child); });
  return child;
}

// Started in the background, the editor stops as soon as it takes the terminal; a terminating
// signal sent then is honoured on the continue, without taking the terminal again (which would
// stop it once more), and the job dies by the signal.
TEST(JobControl, ABackgroundEditorEndsOnATerminateSignalWhenContinued) {
  const struct {
    int number;
    const char* name;  // as the shell's kill -l names it
  } signals[] = {{SIGTERM, "TERM"}, {SIGHUP, "HUP"}, {SIGXCPU, "XCPU"}, {SIGRTMIN + 1, "RTMIN+1"}};
  for (const auto& signal : signals) {
    SCOPED_TRACE(signal.name);
    TempDirectory directory;
    PtySession session(interactiveShellIn(directory.path()));
    ASSERT_TRUE(session.waitUntil([&] { return screenShows(session, "$"); }))
        << session.screenText();
    session.send(std::string(SURFACE_BINARY) + " & echo $! > pid\r");
    pid_t editor = -1;
    ASSERT_TRUE(
        session.waitUntil([&] { return bool(std::ifstream(directory.path() / "pid") >> editor); }));
    ASSERT_TRUE(session.waitUntil([&] { return stateOf(editor) == 'T'; }));
    kill(editor, signal.number);
    kill(editor, SIGCONT);
    EXPECT_TRUE(session.waitUntil([&] {
      const char state = stateOf(editor);
      return state == 'Z' || state == '?';
    })) << "state "
        << stateOf(editor) << "\n"
        << session.screenText();
    session.send("wait $(cat pid); echo \"status $(kill -l $?)\"\r");
    EXPECT_TRUE(session.waitUntil([&] {
      return screenShows(session, std::string("status ") + signal.name);
    })) << session.screenText();
  }
}

// Under a shell's job control: the stop gives the terminal back and the shell has it, `fg`
// gives it to the editor again, which redraws every cell over what the shell wrote, and its
// keys act.
TEST(JobControl, AStopGivesTheTerminalToTheShellAndFgBackToTheEditor) {
  TempDirectory directory;
  PtySession session(interactiveShellIn(directory.path()));
  ASSERT_TRUE(session.waitUntil([&] { return screenShows(session, "$"); })) << session.screenText();
  session.send(std::string(SURFACE_BINARY) + "\r");
  expectStartUpScreen(session);
  const pid_t editor = onlyChildOf(session);
  ASSERT_GT(editor, 0);
  kill(editor, SIGTSTP);
  ASSERT_TRUE(session.waitUntil([&] { return screenShows(session, "Stopped"); }))
      << session.screenText();
  EXPECT_EQ(stateOf(editor), 'T');
  EXPECT_TRUE(session.cursorVisible());
  session.send("fg\r");
  EditorModel model;
  EXPECT_TRUE(session.waitUntil([&] {
    return screenDifferences(session, editorScreen(model)).empty() && !session.cursorVisible();
  })) << screenDifferences(session, editorScreen(model));
  EXPECT_FALSE(session.echoOn());
  session.send("3");
  model.setMaterial(3);
  EXPECT_TRUE(session.waitUntil([&] {
    return screenDifferences(session, editorScreen(model)).empty();
  })) << screenDifferences(session, editorScreen(model));
  EXPECT_EQ(readFile(directory.path() / "surface.dat"), model.file);
}

// The editor leads its own session (started by a terminal emulator, or ssh): no shell could
// continue it, so the system discards the stop, and the editor goes on with the terminal.
// With the stop signals ignored at start (a shell without job control), they stay ignored.
TEST(JobControl, AStopNoShellCouldContinueOrOneIgnoredAtStartLeavesTheEditorGoingOn) {
  const struct {
    const char* name;
    const char* ignored;  // for trap ''
  } starts[] = {{"leading its own session", ""}, {"the stop signals ignored", "TSTP TTIN TTOU"}};
  for (const auto& start : starts) {
    SCOPED_TRACE(start.name);
    TempDirectory directory;
    SessionOptions options = editorIn(directory.path());
    options.command = {"/bin/sh", "-c", std::string("trap '' ") + start.ignored + "; exec \"$0\"",
                       SURFACE_BINARY};
    PtySession session(options);
    expectStartUpScreen(session);
    const unsigned long long stops = bitOf(SIGTSTP) | bitOf(SIGTTIN) | bitOf(SIGTTOU);
    EXPECT_EQ(ignoredSignals(session.pid()) & stops, *start.ignored != '\0' ? stops : 0);
    session.signal(SIGTSTP);
    session.send("3");
    ASSERT_TRUE(session.waitForText(2, 5, "wood  ")) << session.screenText();
    EXPECT_TRUE(session.inRawMode());
    EXPECT_NE(stateOf(session.pid()), 'T');
  }
}

// Whatever ends the report's wait (its pause, then its key), the line on standard error tells the reason,
// once the terminal is given back, and the program dies by the signal.
TEST(JobControl, ASignalWhileTheReportWaitsStillWritesTheLine) {
  for (int signalNumber : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(strsignal(signalNumber));
    TempDirectory directory;
    std::filesystem::create_directory(directory.path() / "surface.dat");
    SessionOptions options = editorIn(directory.path());
    options.standardError = directory.path() / "err";
    PtySession session(options);
    ASSERT_TRUE(session.waitForText(22, 1, "Hit any key")) << session.screenText();
    session.signal(signalNumber);
    ASSERT_EQ(session.waitForExit(), ProcessEnd::killedBy(signalNumber));
    EXPECT_EQ(fileText(directory.path() / "err"),
              "surface: cannot open surface.dat: Is a directory\n");
    EXPECT_FALSE(session.inRawMode());
    EXPECT_TRUE(session.cursorVisible());
  }
}

}  // namespace
