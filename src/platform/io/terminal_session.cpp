#include "platform/io/terminal_session.h"

#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "platform/io/signal_wait.h"

namespace {

// Every signal that ends a process by default but for the crashes, the real-time ones too.
// A trap or a refused system call is not retried when its handler returns, so it ends as a
// sent signal does.
constexpr int kTerminatingSignals[] = {SIGINT,  SIGQUIT, SIGTERM,   SIGHUP,    SIGALRM,
                                       SIGUSR1, SIGUSR2, SIGPROF,   SIGVTALRM, SIGIO,
                                       SIGPWR,  SIGXCPU, SIGSTKFLT, SIGSYS,    SIGTRAP};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kIgnoredSignals[] = {SIGPIPE, SIGXFSZ};

// Everything the handlers read. The terminal's part is filled before `taken` is set and
// left alone while it is.
struct SessionState {
  std::atomic<bool> redrawRequested{false};
  std::atomic<bool> taken{false};
  // Whether the terminal is in the program's mode now: what a give back puts back.
  std::atomic<bool> inRawMode{false};
  // Set by every continue, for a stop to tell whether it happened.
  std::atomic<bool> continued{false};
  int descriptor = -1;
  termios saved{};
  termios raw{};
  TerminalModeBytes bytes;
  // By signal number, for those in `handled`.
  struct sigaction previous[NSIG] {};
  sigset_t handled{};
  // Those of `handled` that end the program.
  sigset_t terminating{};
};
SessionState state;

// Signal-safe. Gives up when the terminal takes nothing for a while: an ending must not hang.
void writeWithoutHanging(const std::string& bytes) {
  signal_wait::writeWithoutHanging(state.descriptor, bytes.data(), bytes.size());
}

// Signal-safe: whether a terminating signal has come, noted already or still held back
// behind the continue's handler.
bool terminatingSignalCame() {
  if (signal_wait::terminateSignalNoted()) return true;
  sigset_t pending;
  if (sigpending(&pending) != 0) return false;
  for (int signalNumber = 1; signalNumber < NSIG; ++signalNumber) {
    if (sigismember(&state.terminating, signalNumber) == 1 &&
        sigismember(&pending, signalNumber) == 1) {
      return true;
    }
  }
  return false;
}

// Signal-safe. Not once a terminating signal has come: the program is ending, and the
// terminal may be another job's by now.
void takeTerminalAgain() {
  if (terminatingSignalCame()) return;
  if (tcsetattr(state.descriptor, TCSANOW, &state.raw) != 0) return;
  state.inRawMode = true;
  writeWithoutHanging(state.bytes.enter);
}

// Signal-safe. Only what the program changed is put back, from the background too (a stopped
// program continued there): SIGTTOU is held meanwhile, so that the give back is not stopped.
void giveBackTerminal(bool belowScreen) {
  if (!state.inRawMode.exchange(false)) return;
  sigset_t terminalOutput;
  sigset_t previousMask;
  sigemptyset(&terminalOutput);
  sigaddset(&terminalOutput, SIGTTOU);
  sigprocmask(SIG_BLOCK, &terminalOutput, &previousMask);
  tcsetattr(state.descriptor, TCSANOW, &state.saved);
  // A frame the terminal has not taken yet would only hold back the bytes that matter now.
  if (belowScreen) tcflush(state.descriptor, TCOFLUSH);
  writeWithoutHanging(state.bytes.restore);
  if (belowScreen) writeWithoutHanging(state.bytes.belowScreen);
  sigprocmask(SIG_SETMASK, &previousMask, nullptr);
}

void onTerminate(int signalNumber) {
  int savedErrno = errno;
  signal_wait::noteTerminateSignal(signalNumber);
  errno = savedErrno;
}

void onWindowChange(int) {
  int savedErrno = errno;
  state.redrawRequested = true;
  signal_wait::wake();
  errno = savedErrno;
}

void onCrash(int signalNumber, siginfo_t* info, void*) {
  if (state.taken) giveBackTerminal(false);
  sigaction(signalNumber, &state.previous[signalNumber], nullptr);
  // A fault comes again when its instruction is retried, now to the previous handler, with
  // its own details; a signal that was sent has to be sent again.
  if (info->si_code <= 0) raise(signalNumber);
}

void onContinue(int) {
  int savedErrno = errno;
  state.continued = true;
  if (state.taken) takeTerminalAgain();
  onWindowChange(SIGCONT);
  errno = savedErrno;
}

// Stops as SIGTSTP's default action does, as job control expects: in an orphaned process
// group the system discards it, and the program goes on. Signal-safe.
void stopByDefault() {
  struct sigaction byDefault {};
  struct sigaction ours {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  sigaction(SIGTSTP, &byDefault, &ours);
  sigset_t stop;
  sigset_t previousMask;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stop, &previousMask);
  raise(SIGTSTP);
  sigprocmask(SIG_SETMASK, &previousMask, nullptr);
  sigaction(SIGTSTP, &ours, nullptr);
}

void onStop(int) {
  int savedErrno = errno;
  if (state.taken) giveBackTerminal(false);
  state.continued = false;
  stopByDefault();
  // No continue came: the system discarded the stop (the process group is orphaned, none
  // of its shells could continue it), and the program goes on as after one.
  if (!state.continued) onContinue(SIGCONT);
  errno = savedErrno;
}

// A crash by stack overflow needs a stack of its own to run the handler on.
void ensureAlternateSignalStack() {
  alignas(16) static char stack[64 * 1024];
  stack_t current{};
  if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) == 0) return;
  stack_t ours{};
  ours.ss_sp = stack;
  ours.ss_size = sizeof stack;
  sigaltstack(&ours, nullptr);
}

// No SA_RESTART but for the stop: a blocking call interrupted by a terminating signal returns
// to code that looks at it. Not for the continue either: the terminal's mode set while the
// program was in the background, interrupted by the stop there, must not be tried again once
// a terminating signal has come while it was stopped.
void install(int signalNumber, const struct sigaction& action) {
  sigaction(signalNumber, &action, &state.previous[signalNumber]);
  sigaddset(&state.handled, signalNumber);
}

// `held`: what the handler holds back while it runs; nothing when null.
void handle(int signalNumber, void (*handler)(int), int flags = 0, const sigset_t* held = nullptr) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  if (held != nullptr) {
    action.sa_mask = *held;
  } else {
    sigemptyset(&action.sa_mask);
  }
  install(signalNumber, action);
}

// A signal ignored at start stays ignored: that is how nohup and a shell's background jobs
// ask not to be ended by it, and a shell without job control not to be stopped. Whether it
// is handled.
bool handleUnlessIgnored(int signalNumber, void (*handler)(int), int flags = 0,
                         const sigset_t* held = nullptr) {
  struct sigaction current {};
  sigaction(signalNumber, nullptr, &current);
  if ((current.sa_flags & SA_SIGINFO) == 0 && current.sa_handler == SIG_IGN) return false;
  handle(signalNumber, handler, flags, held);
  return true;
}

void handleTerminating(int signalNumber, const sigset_t& held) {
  if (handleUnlessIgnored(signalNumber, onTerminate, 0, &held)) {
    sigaddset(&state.terminating, signalNumber);
  }
}

// A terminating signal sent while the program was stopped comes with the continue. The
// system runs the handler of the one it delivers last first; each holds the other back, so
// that the continue's handler runs once the terminating one has noted its signal, or sees it
// still pending.
void installHandlers() {
  ensureAlternateSignalStack();
  sigemptyset(&state.handled);
  sigemptyset(&state.terminating);
  sigset_t continueOnly;
  sigemptyset(&continueOnly);
  sigaddset(&continueOnly, SIGCONT);
  for (int signalNumber : kTerminatingSignals) handleTerminating(signalNumber, continueOnly);
  for (int signalNumber = SIGRTMIN; signalNumber <= SIGRTMAX; ++signalNumber) {
    handleTerminating(signalNumber, continueOnly);
  }
  for (int signalNumber : kIgnoredSignals) handle(signalNumber, SIG_IGN);
  handle(SIGWINCH, onWindowChange);
  // SIGTTIN and SIGTTOU keep their actions: stopped by default, or ignored as at start.
  handleUnlessIgnored(SIGTSTP, onStop, SA_RESTART);
  handle(SIGCONT, onContinue, 0, &state.terminating);
  struct sigaction crash {};
  crash.sa_sigaction = onCrash;
  crash.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigfillset(&crash.sa_mask);
  for (int signalNumber : kCrashSignals) install(signalNumber, crash);
}

termios rawModeOf(termios settings) {
  settings.c_iflag &= ~(IXON | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT | PARMRK);
  settings.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  // Every byte reaches the terminal as written, so that a line feed is the one row down that
  // the renderer counts it as, not a carriage return and a line feed.
  settings.c_oflag &= ~OPOST;
  // Blocking reads of at least one byte: a read of 0 bytes then always means the end.
  settings.c_cc[VMIN] = 1;
  settings.c_cc[VTIME] = 0;
  return settings;
}

}  // namespace

TerminalSession::TerminalSession() {
  if (int error = signal_wait::openWakeups(); error != 0) {
    throw StartFailure(std::string("cannot make the signal wake-up pipe: ") + std::strerror(error));
  }
  state.redrawRequested = false;
  installHandlers();
}

TerminalSession::~TerminalSession() {
  restore();
  for (int signalNumber = 1; signalNumber < NSIG; ++signalNumber) {
    if (sigismember(&state.handled, signalNumber) == 1) {
      sigaction(signalNumber, &state.previous[signalNumber], nullptr);
    }
  }
  // The signal has been acted on by now; it is not one for whatever runs after the session.
  signal_wait::closeWakeups();
}

void TerminalSession::take(int descriptor, TerminalModeBytes bytes) {
  if (state.taken) return;
  // A descriptor of its own: the terminal may be closed before the session gives it back.
  state.descriptor = fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
  if (state.descriptor < 0) {
    throw StartFailure(std::string("cannot take the terminal: ") + std::strerror(errno));
  }
  tcgetattr(state.descriptor, &state.saved);
  state.raw = rawModeOf(state.saved);
  state.bytes = std::move(bytes);
  state.taken = true;
  // In the background this stops the program (SIGTTOU) until it is continued, in the
  // foreground or not; a terminating signal meanwhile ends it before the terminal is touched.
  if (tcsetattr(state.descriptor, TCSANOW, &state.raw) == 0) state.inRawMode = true;
  signal_wait::endOnTerminateSignal();
  // As every frame: a terminal that takes nothing holds the program only until a signal.
  signal_wait::writeAll(state.descriptor, state.bytes.enter.data(), state.bytes.enter.size());
}

void TerminalSession::restore() {
  if (!state.taken.exchange(false)) return;
  giveBackTerminal(signal_wait::endedBySignal());
  close(state.descriptor);
  state.descriptor = -1;
}

bool TerminalSession::takeRedrawRequest() { return state.redrawRequested.exchange(false); }

void endBySignal(int signalNumber) {
  std::fflush(nullptr);
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  sigaction(signalNumber, &byDefault, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signalNumber);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(signalNumber);
  // Only a signal that does not end a process by default could come back here.
  _exit(128 + signalNumber);
}
