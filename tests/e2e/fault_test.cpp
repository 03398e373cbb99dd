// The editor under faults from outside: killed at random moments, terminated, stopped and
// continued, resized, and its file written by another program while it runs.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "e2e_support.h"
#include "harness/screen_differences.h"
#include "platform/keys/key_decoder.h"
#include "support/case_name.h"
#include "support/editor_model.h"
#include "support/editor_screen.h"

using namespace std::chrono_literals;

namespace {

bool shows(const PtySession& session, const EditorModel& model) {
  return screenDifferences(session, editorScreen(model)).empty();
}

void expectShown(PtySession& session, const EditorModel& model) {
  session.waitUntil([&] { return shows(session, model); });
  ASSERT_EQ(screenDifferences(session, editorScreen(model)), "") << session.screenText();
}

std::vector<unsigned char> randomMaterials(std::size_t count, std::mt19937& random) {
  std::uniform_int_distribution<int> material(0, 14);
  std::vector<unsigned char> bytes(count);
  for (unsigned char& byte : bytes) byte = static_cast<unsigned char>(material(random));
  return bytes;
}

// A key of the killed sessions: a material key, an arrow or a page key.
struct ScriptedKey {
  enum class Kind { Material, Up, Down, Left, Right, PageUp, PageDown, Home, End };
  Kind kind = Kind::Material;
  int material = 0;

  static ScriptedKey materialKey(std::mt19937& random) {
    return {Kind::Material, std::uniform_int_distribution<int>(0, 14)(random)};
  }

  // A material key whose label differs from what the tile shows, so that its effect shows.
  static ScriptedKey changingMaterialKey(unsigned char shownByte, std::mt19937& random) {
    ScriptedKey key;
    do {
      key = materialKey(random);
    } while (materialLabel(static_cast<unsigned char>(key.material)) ==
             std::string_view(materialLabel(shownByte)));
    return key;
  }

  static ScriptedKey drawn(std::mt19937& random) {
    const int pick = std::uniform_int_distribution<int>(0, 19)(random);
    if (pick < 10) return materialKey(random);
    constexpr std::array<Kind, 10> kMoves{Kind::Up,   Kind::Down,  Kind::Left,   Kind::Right,
                                          Kind::Left, Kind::Right, Kind::PageUp, Kind::PageDown,
                                          Kind::Home, Kind::End};
    return {kMoves[pick - 10]};
  }

  std::string bytes() const {
    switch (kind) {
      case Kind::Material:
        return std::string(1, EditorModel::kMaterialKeys[material]);
      case Kind::Up:
        return std::string(keySequence(Key::Up));
      case Kind::Down:
        return std::string(keySequence(Key::Down));
      case Kind::Left:
        return std::string(keySequence(Key::Left));
      case Kind::Right:
        return std::string(keySequence(Key::Right));
      case Kind::PageUp:
        return std::string(keySequence(Key::PageUp));
      case Kind::PageDown:
        return std::string(keySequence(Key::PageDown));
      case Kind::Home:
        return std::string(keySequence(Key::Home));
      case Kind::End:
        return std::string(keySequence(Key::End));
    }
    return {};
  }

  void applyTo(EditorModel& model) const {
    switch (kind) {
      case Kind::Material:
        model.setMaterial(material);
        break;
      case Kind::Up:
        model.moveCursor(-1, 0);
        break;
      case Kind::Down:
        model.moveCursor(1, 0);
        break;
      case Kind::Left:
        model.moveCursor(0, -1);
        break;
      case Kind::Right:
        model.moveCursor(0, 1);
        break;
      case Kind::PageUp:
        model.turnPage(-1);
        break;
      case Kind::PageDown:
        model.turnPage(1);
        break;
      case Kind::Home:
        model.showPage(0);
        break;
      case Kind::End:
        model.showPage(EditorModel::kEndPage);
        break;
    }
  }
};

// A sleep would take longer than the editor needs for a key.
void waitWithoutSleeping(std::chrono::microseconds delay) {
  const auto end = std::chrono::steady_clock::now() + delay;
  while (std::chrono::steady_clock::now() < end) {
  }
}

class KillTest : public ::testing::TestWithParam<unsigned> {};

// Each key is typed once the previous one shows; the last, a material key, is in flight when
// the kill comes, from none to a hundred microseconds after it was typed.
TEST_P(KillTest, EveryKeyShownIsInTheFileAndNothingElse) {
  std::mt19937 random(GetParam());
  TempDirectory directory;
  const auto surface = directory.path() / "surface.dat";
  EditorModel model;
  model.file = randomMaterials(3000, random);  // the last pages lie beyond the end
  writeFile(surface, std::string(model.file.begin(), model.file.end()));
  PtySession session(editorIn(directory.path()));
  expectShown(session, model);

  const int confirmedKeys = std::uniform_int_distribution<int>(5, 40)(random);
  for (int typed = 0; typed < confirmedKeys; ++typed) {
    const ScriptedKey key = ScriptedKey::drawn(random);
    session.send(key.bytes());
    key.applyTo(model);
    ASSERT_NO_FATAL_FAILURE(expectShown(session, model)) << "key " << typed;
  }
  ASSERT_EQ(readFile(surface), model.file);

  const ScriptedKey inFlight =
      ScriptedKey::changingMaterialKey(model.tileByte(model.cursorTile()), random);
  EditorModel landed = model;
  inFlight.applyTo(landed);
  const auto delay = std::chrono::microseconds(std::uniform_int_distribution<int>(0, 100)(random));
  session.send(inFlight.bytes());
  waitWithoutSleeping(delay);
  session.signal(SIGKILL);
  ASSERT_EQ(session.waitForExit(), ProcessEnd::killedBy(SIGKILL));

  const auto file = readFile(surface);
  EXPECT_TRUE(file == model.file || file == landed.file)
      << "the file changed in another way than by the key in flight";
  const bool writtenLabelShows = session.text(labelRow(model.row), labelColumn(model.column), 6) ==
                                 materialLabel(static_cast<unsigned char>(inFlight.material));
  if (writtenLabelShows) {
    EXPECT_EQ(file, landed.file) << "the key's label showed but its byte is not in the file";
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, KillTest, ::testing::Values(11u, 23u, 37u, 41u, 59u, 73u, 89u, 97u),
                         CaseName());

// The editor run by a shell that writes behind it once it has ended, in the same terminal:
// a line with its exit status, then a line one character longer than the row.
class ShellAfterEditor {
 public:
  ShellAfterEditor() : session_(shellOptions()) {}

  PtySession& session() { return session_; }
  pid_t editorPid() const {
    std::ifstream in(directory_.path() / "editor.pid");
    pid_t pid = -1;
    in >> pid;
    return pid;
  }

  // The row where the shell's status line starts, or 0.
  int statusRow() const {
    for (int row = 1; row <= session_.rows(); ++row) {
      if (session_.text(row, 1, 11) == "ended with ") return row;
    }
    return 0;
  }

 private:
  SessionOptions shellOptions() const {
    SessionOptions options = editorIn(directory_.path());
    options.command = {"/bin/sh", "-c",
                       "sh -c 'echo $$ > editor.pid; exec \"$0\"' \"$0\"\n"
                       "status=$?\n"
                       "printf '\\r\\nended with %s\\r\\n' \"$status\"\n"
                       "printf '%080d%s' 0 wraps\n",
                       SURFACE_BINARY};
    return options;
  }

  TempDirectory directory_;
  PtySession session_;
};

// How text written on a terminal nobody has changed looks.
ScreenCell plainWrittenCell() {
  TempDirectory directory;
  SessionOptions options;
  options.command = {"/bin/sh", "-c", "printf x"};
  options.workingDirectory = directory.path();
  PtySession session(options);
  session.waitForExit();
  return session.cell(1, 1);
}

void expectPlainLook(const ScreenCell& shown, const ScreenCell& plain, const std::string& where) {
  EXPECT_EQ(shown.foreground, plain.foreground) << where;
  EXPECT_EQ(shown.background, plain.background) << where;
  EXPECT_EQ(shown.bold, plain.bold) << where;
  EXPECT_EQ(shown.blink, plain.blink) << where;
  EXPECT_EQ(shown.reverse, plain.reverse) << where;
}

struct TerminateCase {
  const char* name;
  int signalNumber;
  bool atPrompt;  // else in the key loop, with advance mode just shown in red on light grey
};

void PrintTo(const TerminateCase& scenario, std::ostream* out) { *out << scenario.name; }

class TerminateTest : public ::testing::TestWithParam<TerminateCase> {};

TEST_P(TerminateTest, TheTerminalIsGivenBackWholeForWhatRunsNext) {
  const TerminateCase& scenario = GetParam();
  ShellAfterEditor shell;
  PtySession& session = shell.session();
  expectStartUpScreen(session);
  if (scenario.atPrompt) {
    session.send("g12");
    ASSERT_TRUE(session.waitForText(20, 3, " Go to ART file? 12")) << session.screenText();
    ASSERT_TRUE(session.waitUntil([&] { return session.cursorVisible(); }));
    ASSERT_NE(session.cursorShape(), TerminalCursorShape::Block) << "the prompt's cursor shape";
  } else {
    session.send(" ");
    ASSERT_TRUE(session.waitForText(20, 33, "Advance Mode: ON ")) << session.screenText();
  }
  ASSERT_TRUE(session.waitForQuiet(50ms));
  ASSERT_GT(shell.editorPid(), 0);

  kill(shell.editorPid(), scenario.signalNumber);
  ASSERT_EQ(session.waitForExit(), ProcessEnd::exited(0)) << session.screenText();

  const int row = shell.statusRow();
  ASSERT_GT(row, 0) << session.screenText();
  ASSERT_LE(row, session.rows() - 2) << session.screenText();
  EXPECT_EQ(session.rowText(row), "ended with " + std::to_string(128 + scenario.signalNumber));
  EXPECT_EQ(session.rowText(row + 1), std::string(80, '0'));
  EXPECT_EQ(session.rowText(row + 2), "wraps") << "the line did not wrap: autowrap is still off";
  const ScreenCell plain = plainWrittenCell();
  expectPlainLook(session.cell(row, 1), plain, "the status line");
  expectPlainLook(session.cell(row + 2, 1), plain, "the wrapped line");
  EXPECT_TRUE(session.cursorVisible());
  EXPECT_EQ(session.cursorShape(), TerminalCursorShape::Block);

  const termios before = session.initialTerminalMode();
  const termios after = session.terminalMode();
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_cc[VMIN], before.c_cc[VMIN]);
  EXPECT_EQ(after.c_cc[VTIME], before.c_cc[VTIME]);
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminateTest,
                         ::testing::Values(TerminateCase{"TermInTheKeyLoop", SIGTERM, false},
                                           TerminateCase{"TermAtThePrompt", SIGTERM, true},
                                           TerminateCase{"HangupInTheKeyLoop", SIGHUP, false},
                                           TerminateCase{"HangupAtThePrompt", SIGHUP, true}),
                         OwnName());

// What a terminal that starts blank shows after only these bytes.
std::unique_ptr<PtySession> replayedOnAFreshTerminal(std::string_view bytes,
                                                     const TempDirectory& directory) {
  const auto recording = directory.path() / "recording";
  writeFile(recording, std::string(bytes));
  SessionOptions options;
  // The bytes as they arrived: the replay's tty passes them on as the editor's did.
  options.command = {"/bin/sh", "-c", "stty -opost && exec cat \"$1\"", "sh", recording.string()};
  options.workingDirectory = directory.path();
  auto replay = std::make_unique<PtySession>(options);
  replay->waitForExit();
  return replay;
}

class FaultTest : public ::testing::Test {
 protected:
  std::filesystem::path surfacePath() const { return directory_.path() / "surface.dat"; }

  TempDirectory directory_;
};

// What a window shows of the notice: its lines cut at the window's right edge, as many as fit.
std::vector<std::string> smallWindowNotice(int rows, int columns) {
  std::vector<std::string> lines{"surface needs a window of at least 80 x 25;",
                                 "this one is " + std::to_string(columns) + " x " +
                                     std::to_string(rows) + "."};
  lines.resize(std::min<std::size_t>(lines.size(), static_cast<std::size_t>(rows)));
  for (std::string& line : lines) line.resize(static_cast<std::size_t>(columns), ' ');
  return lines;
}

// Every row of the window as its text, blank rows included.
std::vector<std::string> windowRows(const PtySession& session) {
  std::vector<std::string> rows;
  for (int row = 1; row <= session.rows(); ++row) {
    rows.push_back(session.text(row, 1, session.columns()));
  }
  return rows;
}

bool showsOnly(const PtySession& session, const std::vector<std::string>& lines) {
  std::vector<std::string> expected = lines;
  expected.resize(static_cast<std::size_t>(session.rows()),
                  std::string(static_cast<std::size_t>(session.columns()), ' '));
  return windowRows(session) == expected;
}

class SmallWindowTest : public FaultTest,
                        public ::testing::WithParamInterface<std::pair<int, int>> {};

// Drawn in a smaller window, the screen would wrap and scroll its top rows away; the notice
// stands in for it, the keys go on working unseen, and the window made large enough again
// shows the screen whole.
TEST_P(SmallWindowTest, ShowsANoticeTakesKeysUnseenAndMadeLargeAgainShowsTheScreenWhole) {
  const auto [rows, columns] = GetParam();
  EditorModel model;
  PtySession session(editorIn(directory_.path()));
  expectShown(session, model);
  session.sendKeys({Key::Down});
  model.moveCursor(1, 0);
  session.send("2");
  model.setMaterial(2);
  expectShown(session, model);

  session.resize(rows, columns);
  const std::vector<std::string> notice = smallWindowNotice(rows, columns);
  ASSERT_TRUE(session.waitUntil([&] { return showsOnly(session, notice); }))
      << session.screenText();
  ASSERT_TRUE(session.waitForQuiet(100ms));
  EXPECT_FALSE(session.cursorVisible());

  const std::size_t smallMark = session.bytesReceived();
  session.send("3");
  model.setMaterial(3);
  session.sendKeys({Key::Right});
  model.moveCursor(0, 1);
  session.send("4");
  model.setMaterial(4);
  ASSERT_TRUE(session.waitUntil([&] { return readFile(surfacePath()) == model.file; }));
  ASSERT_TRUE(session.waitForQuiet(100ms));
  EXPECT_EQ(session.bytesSince(smallMark), "") << "drawn in the small window";
  EXPECT_TRUE(showsOnly(session, notice)) << session.screenText();
  EXPECT_EQ(session.processEnd(), std::nullopt);

  const std::size_t mark = session.bytesReceived();
  session.resize(25, 80);
  expectShown(session, model);
  ASSERT_TRUE(session.waitForQuiet(100ms));
  const auto replay = replayedOnAFreshTerminal(session.bytesSince(mark), directory_);
  EXPECT_EQ(screenDifferences(*replay, editorScreen(model)), "") << "drawn after the resize back:\n"
                                                                 << replay->screenText();

  session.sendKeys({Key::PageDown});
  model.turnPage(1);
  expectShown(session, model);
  session.sendKeys({Key::Escape});
  EXPECT_EQ(session.waitForExit(), ProcessEnd::exited(0));
  EXPECT_EQ(readFile(surfacePath()), model.file);
}

// A row short, a column short, both well short, and so small that the notice is cut.
INSTANTIATE_TEST_SUITE_P(Sizes, SmallWindowTest,
                         ::testing::Values(std::pair{24, 80}, std::pair{25, 79}, std::pair{20, 60},
                                           std::pair{1, 30}),
                         CaseName());

// Writes a byte in place, as another program would, through a descriptor of its own.
void writeByteFromOutside(const std::filesystem::path& path, off_t offset, unsigned char byte) {
  const int descriptor = open(path.c_str(), O_WRONLY);
  ASSERT_GE(descriptor, 0);
  EXPECT_EQ(pwrite(descriptor, &byte, 1, offset), 1);
  close(descriptor);
}

TEST_F(FaultTest, BytesWrittenByAnotherProgramShowAtTheNextPageDrawingAndNothingIsLost) {
  EditorModel model;
  model.file.assign(16, 2);
  writeFile(surfacePath(), std::string(model.file.begin(), model.file.end()));
  PtySession session(editorIn(directory_.path()));
  expectShown(session, model);
  session.send("3");
  model.setMaterial(3);
  expectShown(session, model);

  // Inside the file on the page shown, and past its end on the next page.
  writeByteFromOutside(surfacePath(), 5, 9);
  writeByteFromOutside(surfacePath(), 130, 13);
  EditorModel asDrawn = model;  // the page keeps what it showed until it is drawn again
  model.file.resize(131, 0);
  model.file[5] = 9;
  model.file[130] = 13;

  session.sendKeys({Key::Right});
  model.moveCursor(0, 1);
  asDrawn.moveCursor(0, 1);
  session.send("7");
  model.setMaterial(7);
  asDrawn.setMaterial(7);
  expectShown(session, asDrawn);

  session.sendKeys({Key::PageDown});
  model.turnPage(1);
  expectShown(session, model);
  session.send("6");
  model.setMaterial(6);
  expectShown(session, model);
  session.sendKeys({Key::PageUp});
  model.turnPage(-1);
  expectShown(session, model);

  session.sendKeys({Key::Escape});
  EXPECT_EQ(session.waitForExit(), ProcessEnd::exited(0));
  EXPECT_EQ(readFile(surfacePath()), model.file);
}

}  // namespace

namespace {

// Waits for the process to end without reading the terminal; how long that took, or nothing.
std::optional<std::chrono::steady_clock::duration> timeToExit(pid_t pid,
                                                              std::chrono::milliseconds limit) {
  const int process = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  if (process < 0) return std::nullopt;
  const auto start = std::chrono::steady_clock::now();
  pollfd ended{process, POLLIN, 0};
  const bool exited = poll(&ended, 1, static_cast<int>(limit.count())) == 1;
  close(process);
  if (!exited) return std::nullopt;
  return std::chrono::steady_clock::now() - start;
}

std::string repeated(std::initializer_list<Key> keys, int times) {
  std::string bytes;
  for (int count = 0; count < times; ++count) {
    for (Key key : keys) bytes += keySequence(key);
  }
  return bytes;
}

constexpr auto kSignalHonoured = 100ms;

// SIGTERM, timed without reading the terminal: the end comes at once, with the terminal
// given back.
void expectEndedAtOnceByTerminate(PtySession& session, const char* where) {
  session.signal(SIGTERM);
  const auto took = timeToExit(session.pid(), 2s);
  ASSERT_TRUE(took) << "still running " << where;
  EXPECT_LT(*took, kSignalHonoured) << where;
  EXPECT_EQ(session.waitForExit(), ProcessEnd::killedBy(SIGTERM));
  EXPECT_FALSE(session.inRawMode());
  EXPECT_TRUE(session.echoOn());
  EXPECT_TRUE(session.cursorVisible());
}

// The editor started on a terminal whose output queue is already full, so that it waits
// right where it takes the terminal until the test reads. The queue is filled to the last
// byte once the terminal's own buffers have taken what they can.
SessionOptions optionsWithTheOutputFull(const std::filesystem::path& directory) {
  SessionOptions options = editorIn(directory);
  options.command = {"/bin/sh", "-c",
                     "fill() { dd if=/dev/zero of=/dev/tty bs=$1 count=$2 oflag=nonblock "
                     "2>/dev/null; }\n"
                     "fill 65536 4; sleep 0.1; fill 1 65536\n"
                     "exec \"$0\"",
                     SURFACE_BINARY};
  return options;
}

// Waits for the condition without reading the program's output.
bool awaitUnread(const std::function<bool()>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (!condition() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(1ms);
  }
  return condition();
}

// The editor asleep with typed keys still unread: it waits on its own output.
bool stalledOnOutput(const PtySession& session) {
  return session.unreadInput() > 0 && processState(session.pid()) == 'S';
}

}  // namespace

// Page Down, Page Up, Insert, Delete and F1 split on a slow link, the rest coming well past the
// decoder's wait: the halves turn into no key, so no material is written and nothing moves.
TEST_F(FaultTest, SequencesStalledPastTheWaitWriteNothingAndTheEditorGoesOn) {
  const struct {
    const char* head;
    const char* rest;
  } splits[] = {
      {"\x1b[", "6~"}, {"\x1b[", "5~"},  {"\x1b[", "2~"}, {"\x1b[", "3~"},
      {"\x1b[6", "~"}, {"\x1b[1", "1~"}, {"\x1bO", "P"},
  };
  EditorModel model;
  PtySession session(editorIn(directory_.path()));
  expectShown(session, model);
  for (const auto& split : splits) {
    SCOPED_TRACE(testing::PrintToString(std::string(split.head) + " | " + split.rest));
    session.send(split.head);
    ASSERT_TRUE(session.waitForQuiet(2 * KeyDecoder::sequenceWait));
    session.send(split.rest);
    ASSERT_TRUE(session.waitForQuiet(KeyDecoder::sequenceWait));
    expectShown(session, model);
    EXPECT_FALSE(session.processEnd()) << "the editor ended";
  }
  EXPECT_EQ(readFile(surfacePath()), std::vector<unsigned char>{});
  session.sendKeys({Key::Right});
  model.moveCursor(0, 1);
  expectShown(session, model);
}

// A terminal set to 8-bit controls sends F5 and Page Down with C1 CSI, raw or UTF-8 encoded;
// split across two reads at every byte, F5 does nothing and Page Down turns the page. None of
// their bytes is a material key: the file keeps its byte.
TEST_F(FaultTest, EightBitControlSequencesSplitAnywhereAreTheirKeys) {
  EditorModel model;
  model.file = {3};
  writeFile(surfacePath(), model.file);
  PtySession session(editorIn(directory_.path()));
  expectShown(session, model);
  for (std::string introducer : {"\x9b", "\xc2\x9b"}) {
    for (std::string parameter : {"15", "6"}) {
      const std::string sequence = introducer + parameter + "~";
      for (std::size_t split = 1; split < sequence.size(); ++split) {
        SCOPED_TRACE(testing::PrintToString(sequence) + " split at " + std::to_string(split));
        session.send(sequence.substr(0, split));
        ASSERT_TRUE(session.waitForQuiet(KeyDecoder::escapeWait));
        session.send(sequence.substr(split));
        if (parameter == "6") model.turnPage(1);
        expectShown(session, model);
      }
    }
  }
  EXPECT_EQ(readFile(surfacePath()), model.file);
}

// Reads of the typed keys end anywhere in a sequence (the leading keys, which do nothing,
// move where) while the editor waits on its own output; none of them may turn into an Escape.
TEST_F(FaultTest, KeysPiledUpBehindAStalledTerminalAreDecodedAsSent) {
  const std::string unit = repeated({Key::PageDown, Key::Right}, 1);
  for (std::size_t lead = 0; lead < unit.size(); ++lead) {
    SCOPED_TRACE("lead " + std::to_string(lead));
    EditorModel model;
    PtySession session(editorIn(directory_.path()));
    expectShown(session, model);
    session.sendUnread(std::string(lead, 'x') + repeated({Key::PageDown, Key::Right}, 300));
    for (int count = 0; count < 300; ++count) {
      model.turnPage(1);
      model.moveCursor(0, 1);
    }
    ASSERT_TRUE(awaitUnread([&] { return stalledOnOutput(session); }));
    // The stall outlasts the decoder's wait for the rest of a sequence, counted from its read.
    std::this_thread::sleep_for(KeyDecoder::sequenceWait);
    expectShown(session, model);
    EXPECT_FALSE(session.waitForExit(50ms)) << "the editor ended: a key was taken for Escape";
  }
}

TEST_F(FaultTest, TerminateSignalIsHonouredAtOnceWhileTheTerminalTakesNoOutput) {
  PtySession session(editorIn(directory_.path()));
  expectStartUpScreen(session);
  session.send(repeated({Key::PageDown}, 300));
  ASSERT_TRUE(awaitUnread([&] { return stalledOnOutput(session); }));
  expectEndedAtOnceByTerminate(session, "its output blocked");
}

// The report's prompt shows, then the editor pauses before it waits for the key.
TEST_F(FaultTest, TerminateSignalIsHonouredAtOnceInThePauseBeforeTheReportsKeyWait) {
  std::filesystem::create_directory(surfacePath());
  PtySession session(editorIn(directory_.path()));
  ASSERT_TRUE(session.waitForText(22, 1, "Hit any key")) << session.screenText();
  expectEndedAtOnceByTerminate(session, "in the pause");
}

// The editor with standard output (1) or standard error (2) a pipe already full that nobody
// reads.
SessionOptions optionsWithAFullPipeOn(const std::filesystem::path& directory, int stream) {
  SessionOptions options = editorIn(directory);
  options.command = {"/bin/sh", "-c",
                     "mkfifo full && exec 3<>full && "
                     "dd if=/dev/zero of=full bs=4096 count=32 oflag=nonblock 2>/dev/null; "
                     "exec \"$0\" " +
                         std::to_string(stream) + ">&3",
                     SURFACE_BINARY};
  return options;
}

// The report's write waits.
TEST_F(FaultTest, TerminateSignalIsHonouredAtOnceWhileTheReportWaitsOnAFullPipe) {
  std::filesystem::create_directory(surfacePath());
  PtySession session(optionsWithAFullPipeOn(directory_.path(), STDOUT_FILENO));
  // Nothing is drawn yet: the screen is presented once the report is written.
  ASSERT_TRUE(session.waitUntil([&] { return session.inRawMode(); }));
  ASSERT_TRUE(session.waitUntil([&] { return processState(session.pid()) == 'S'; }));
  expectEndedAtOnceByTerminate(session, "with the report waiting");
}

// The line on standard error after the report waits, with the terminal given back already.
TEST_F(FaultTest, TerminateSignalIsHonouredAtOnceWhileTheLineOnStandardErrorWaits) {
  std::filesystem::create_directory(surfacePath());
  PtySession session(optionsWithAFullPipeOn(directory_.path(), STDERR_FILENO));
  ASSERT_TRUE(session.waitForText(22, 1, "Hit any key")) << session.screenText();
  ASSERT_TRUE(typeInThePauseAndAwaitTheKeyWait(session));
  session.send("k");
  ASSERT_TRUE(session.waitUntil([&] { return !session.inRawMode(); }));
  ASSERT_TRUE(session.waitUntil([&] { return processState(session.pid()) == 'S'; }));
  expectEndedAtOnceByTerminate(session, "with the line on standard error waiting");
}

// The keys keep coming after the signal, so that the editor always finds one waiting.
TEST_F(FaultTest, TerminateSignalIsHonouredAtOnceDuringAFloodOfKeys) {
  PtySession session(editorIn(directory_.path()));
  expectStartUpScreen(session);
  session.send(repeated({Key::PageDown}, 3000));
  session.signal(SIGTERM);
  const auto sent = std::chrono::steady_clock::now();
  EXPECT_EQ(session.floodUntilExit(keySequence(Key::PageDown), 2s), ProcessEnd::killedBy(SIGTERM))
      << "still running while the keys keep coming";
  EXPECT_LT(std::chrono::steady_clock::now() - sent, kSignalHonoured);
  EXPECT_FALSE(session.inRawMode());
}

// The terminal's output is full before the editor starts, so that it is held right where it
// takes the terminal: a signal there must find its handler.
TEST_F(FaultTest, SignalAsTheTerminalIsTakenFindsItsHandler) {
  PtySession session(optionsWithTheOutputFull(directory_.path()));
  // Asleep once it has taken the terminal.
  ASSERT_TRUE(
      awaitUnread([&] { return session.inRawMode() && processState(session.pid()) == 'S'; }));
  session.signal(SIGTERM);
  EXPECT_EQ(session.waitForExit(), ProcessEnd::killedBy(SIGTERM));
  EXPECT_FALSE(session.inRawMode());
  EXPECT_TRUE(session.echoOn());
}
