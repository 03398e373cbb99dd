#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <utility>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "platform/io/signal_wait.h"
#include "platform/io/terminal_session.h"
#include "platform/keys/key_decoder.h"
#include "platform/keys/redirected_key_source.h"
#include "platform/keys/terminal_key_source.h"
#include "runtime/program_end.h"
#include "runtime/run_error.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

class Pipe {
 public:
  Pipe() {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) == 0) {
      reader_ = ends[0];
      writer_ = ends[1];
    }
  }
  ~Pipe() {
    close(reader_);
    closeWriter();
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;

  int reader() const { return reader_; }
  void write(std::string_view bytes) {
    ASSERT_EQ(::write(writer_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void closeWriter() {
    if (writer_ >= 0) close(writer_);
    writer_ = -1;
  }

 private:
  int reader_ = -1;
  int writer_ = -1;
};

// Runs `action` on another thread after `delay`; joined when the object goes.
class Later {
 public:
  template <typename Action>
  Later(std::chrono::milliseconds delay, Action action)
      : thread_([delay, action] {
          std::this_thread::sleep_for(delay);
          action();
        }) {}
  ~Later() { thread_.join(); }

 private:
  std::thread thread_;
};

// Writes to the pipe after two seconds unless the test is done sooner, so that a wait that
// does not wake fails the test instead of hanging it.
class Rescue {
 public:
  explicit Rescue(Pipe& pipe)
      : thread_([&pipe, done = done_.get_future()] {
          if (done.wait_for(2s) == std::future_status::timeout) pipe.write("!");
        }) {}
  ~Rescue() {
    done_.set_value();
    thread_.join();
  }

 private:
  std::promise<void> done_;
  std::thread thread_;
};

int exitStatusOf(auto&& action) {
  try {
    action();
  } catch (const ProgramEnd& end) {
    return end.exitStatus;
  }
  return -1;
}

template <typename Action>
Clock::duration timed(Action action) {
  Clock::time_point start = Clock::now();
  action();
  return Clock::now() - start;
}

constexpr KeyEvent kEscape{27, 0x01};
constexpr KeyEvent kUp{0, 0x48};
constexpr KeyEvent kLetterQ{'q', 0x10};

TEST(TerminalKeySource, TakesDecodedKeysAndNothingAtOnceWhenNoneIsWaiting) {
  Pipe pipe;
  TerminalKeySource keys(pipe.reader(), 127, xtermKeyTable());
  EXPECT_EQ(keys.takeKey(), std::nullopt);
  EXPECT_FALSE(keys.keyWaiting());
  pipe.write("\x1b[Aq\x7f");
  EXPECT_EQ(keys.takeKey(), kUp);
  EXPECT_TRUE(keys.keyWaiting());
  EXPECT_EQ(keys.takeKey(), kLetterQ);
  EXPECT_EQ(keys.takeKey(), (KeyEvent{8, 0x0E}));
  EXPECT_EQ(keys.takeKey(), std::nullopt);
}

TEST(TerminalKeySource, LoneEscapeComesAfterWaitingForTheRestOfASequence) {
  Pipe pipe;
  TerminalKeySource keys(pipe.reader(), 127, xtermKeyTable());
  pipe.write("\x1b");
  Rescue rescue(pipe);
  // Timed from before the read that finds the input empty, where the wait begins.
  Clock::duration waited = timed([&] {
    EXPECT_EQ(keys.takeKey(), std::nullopt);
    keys.waitForKey();
  });
  EXPECT_EQ(keys.takeKey(), kEscape);
  EXPECT_GE(waited, KeyDecoder::escapeWait);
  EXPECT_LT(waited, KeyDecoder::escapeWait + 1s);
}

// Keys that waited unread while the program was busy: whichever read ends inside a
// sequence, and however long before the next read, the same keys come out.
TEST(TerminalKeySource, ReadsEndingInsideASequenceWhileTheProgramIsBusyDecodeTheSame) {
  const std::string unit = "\x1b[6~\x1b[C";  // Page Down, Right
  for (std::size_t lead = 0; lead < unit.size(); ++lead) {
    SCOPED_TRACE("lead " + std::to_string(lead));
    Pipe pipe;
    TerminalKeySource keys(pipe.reader(), 127, xtermKeyTable());
    std::string stream(lead, 'q');
    for (int count = 0; count < 100; ++count) stream += unit;
    pipe.write(stream);
    std::vector<KeyEvent> taken;
    while (auto key = keys.takeKey()) {
      taken.push_back(*key);
      if (taken.size() % 40 == 1) std::this_thread::sleep_for(30ms);  // drawing, say
    }
    std::vector<KeyEvent> expected(lead, kLetterQ);
    for (int count = 0; count < 100; ++count) {
      expected.push_back(KeyEvent{0, 0x51});
      expected.push_back(KeyEvent{0, 0x4D});
    }
    EXPECT_EQ(taken, expected);
  }
}

TEST(TerminalKeySource, WaitForKeySleepsUntilInputArrives) {
  Pipe pipe;
  TerminalKeySource keys(pipe.reader(), 127, xtermKeyTable());
  Later typing(50ms, [&pipe] { pipe.write("q"); });
  Clock::duration waited = timed([&] { keys.waitForKey(); });
  EXPECT_GE(waited, 40ms);
  EXPECT_EQ(keys.takeKey(), kLetterQ);
}

TEST(TerminalKeySource, WaitForKeyWakesOnAWindowResize) {
  TerminalSession session;
  Pipe pipe;
  TerminalKeySource keys(pipe.reader(), 127, xtermKeyTable());
  Rescue rescue(pipe);
  raise(SIGWINCH);
  Clock::duration waited = timed([&] { keys.waitForKey(); });
  EXPECT_LT(waited, 1s);
  EXPECT_TRUE(session.takeRedrawRequest());
  EXPECT_EQ(keys.takeKey(), std::nullopt);
}

TEST(TerminalKeySource, TerminatingSignalEndsTheWaitWithItsExitStatus) {
  for (int signalNumber : {SIGTERM, SIGHUP}) {
    TerminalSession session;
    Pipe pipe;
    TerminalKeySource keys(pipe.reader(), 127, xtermKeyTable());
    Rescue rescue(pipe);
    raise(signalNumber);
    EXPECT_EQ(exitStatusOf([&] { keys.waitForKey(); }), 128 + signalNumber);
  }
}

TEST(TerminalSession, ASignalIsNotLeftBehindForWhatRunsAfterTheSession) {
  {
    TerminalSession session;
    raise(SIGTERM);
  }
  EXPECT_EQ(exitStatusOf([] { signal_wait::endOnTerminateSignal(); }), -1);
}

TEST(TerminalKeySource, EndOfInputEndsTheProgramAsAHangup) {
  Pipe pipe;
  TerminalKeySource keys(pipe.reader(), 127, xtermKeyTable());
  pipe.write("q");
  pipe.closeWriter();
  EXPECT_EQ(keys.takeKey(), kLetterQ);
  EXPECT_EQ(exitStatusOf([&] { keys.takeKey(); }), 129);
}

TEST(TerminalKeySource, DiscardWaitingDropsTypedKeysAndABegunSequence) {
  Pipe pipe;
  TerminalKeySource keys(pipe.reader(), 127, xtermKeyTable());
  pipe.write("abc\x1b[1");
  EXPECT_EQ(keys.takeKey(), (KeyEvent{'a', 0x1E}));
  pipe.write("def");
  keys.discardWaiting();
  EXPECT_EQ(keys.takeKey(), std::nullopt);
  pipe.write("A");
  EXPECT_EQ(keys.takeKey(), (KeyEvent{'A', 0x1E}));
}

TEST(RedirectedKeySource, ReadsAFileLongerThanOneBlockInOrder) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  constexpr int length = 200000;
  for (int index = 0; index < length; ++index) std::fputc(index % 251, file);
  std::fflush(file);
  std::rewind(file);
  RedirectedKeySource keys(fileno(file));
  int index = 0;
  while (auto key = keys.takeKey()) {
    ASSERT_EQ(*key, (KeyEvent{static_cast<std::uint8_t>(index % 251), 0})) << "at " << index;
    ++index;
  }
  EXPECT_EQ(index, length);
  std::fclose(file);
}

TEST(RedirectedKeySource, WaitsForASlowPipe) {
  Pipe pipe;
  RedirectedKeySource keys(pipe.reader());
  EXPECT_FALSE(keys.keyWaiting());
  Later writing(50ms, [&pipe] {
    pipe.write("q");
    pipe.closeWriter();
  });
  std::optional<KeyEvent> key;
  Clock::duration waited = timed([&] { key = keys.takeKey(); });
  EXPECT_EQ(key, (KeyEvent{'q', 0}));
  EXPECT_GE(waited, 40ms);
  EXPECT_EQ(keys.takeKey(), std::nullopt);
}

TEST(RedirectedKeySource, TerminatingSignalEndsAWaitingRead) {
  TerminalSession session;
  Pipe pipe;
  RedirectedKeySource keys(pipe.reader());
  pthread_t reader = pthread_self();
  Rescue rescue(pipe);
  Later signalling(50ms, [reader] { pthread_kill(reader, SIGTERM); });
  EXPECT_EQ(exitStatusOf([&] { keys.takeKey(); }), 128 + SIGTERM);
}

// A pipe whose reading end does not block (a shell's habit for some background jobs): an
// empty read is no end, the keys still to come are waited for.
TEST(RedirectedKeySource, ANonBlockingPipeThatPausesIsWaitedFor) {
  Pipe pipe;
  ASSERT_EQ(fcntl(pipe.reader(), F_SETFL, O_NONBLOCK), 0);
  RedirectedKeySource keys(pipe.reader());
  pipe.write("a");
  Later writing(50ms, [&pipe] {
    pipe.write("b");
    pipe.closeWriter();
  });
  EXPECT_EQ(keys.takeKey(), (KeyEvent{'a', 0}));
  EXPECT_EQ(keys.takeKey(), (KeyEvent{'b', 0}));
  EXPECT_EQ(keys.takeKey(), std::nullopt);
}

// A read that fails is no end of the input but a failure, with the system's reason.
TEST(RedirectedKeySource, AnInputThatCannotBeReadIsAFailureWithItsReason) {
  const int directory = open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(directory, 0);
  const int writeOnly = open("/dev/null", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(writeOnly, 0);
  for (auto [descriptor, reason] : {std::pair{directory, EISDIR}, std::pair{writeOnly, EBADF}}) {
    SCOPED_TRACE(std::strerror(reason));
    RedirectedKeySource keys(descriptor);
    try {
      keys.takeKey();
      ADD_FAILURE() << "no failure raised";
    } catch (const RunError& error) {
      EXPECT_EQ(error.code(), static_cast<int>(ErrorCode::DeviceIoError));
      EXPECT_STREQ(error.cause().operation, "read");
      EXPECT_STREQ(error.cause().fileName, "standard input");
      EXPECT_EQ(error.cause().error, reason);
    }
  }
  close(directory);
  close(writeOnly);
}

}  // namespace
