#include "harness/child_launch.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr uid_t kUnprivilegedUser = 65534;
constexpr gid_t kUnprivilegedGroup = 65534;

// The steps the child takes after the fork, for the message when one fails.
enum class ChildStep : int { Session, Terminal, Directory, Redirection, Privileges, Exec };

const char* describe(ChildStep step) {
  switch (step) {
    case ChildStep::Session:
      return "setsid";
    case ChildStep::Terminal:
      return "attaching the terminal";
    case ChildStep::Directory:
      return "chdir";
    case ChildStep::Redirection:
      return "opening a redirection file";
    case ChildStep::Privileges:
      return "dropping privileges";
    case ChildStep::Exec:
      return "execve";
  }
  return "?";
}

struct ChildFailure {
  ChildStep step;
  int error;
};

// Everything the child needs, built before the fork: after it only async-signal-safe calls run.
struct LaunchPlan {
  std::vector<std::string> arguments;
  std::vector<std::string> environment;
  // These point into the strings above, so those vectors must not change once the pointers are
  // taken. Moving the plan keeps them valid, but a copy would still point into the original.
  std::vector<char*> argv;
  std::vector<char*> envp;
  std::string directory;
  std::string standardInput;
  std::string standardOutput;
  std::string standardError;
};

std::map<std::string, std::string> childEnvironment(const SessionOptions& options) {
  std::map<std::string, std::string> variables{
      {"TERM", "xterm-256color"},
      {"COLORTERM", "truecolor"},
      {"LANG", "C.UTF-8"},
      {"LC_ALL", "C.UTF-8"},
      {"PATH", "/usr/local/bin:/usr/bin:/bin"},
      {"HOME", options.workingDirectory.string()},
  };
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
    if (const char* value = std::getenv(name)) variables[name] = value;
  }
  // Applied last, so the options win over the defaults and the sanitizer settings. An entry
  // without a value removes the variable: TERM with no value leaves the program without TERM.
  for (const auto& [name, value] : options.environment) {
    if (value) {
      variables[name] = *value;
    } else {
      variables.erase(name);
    }
  }
  return variables;
}

LaunchPlan makePlan(const SessionOptions& options) {
  // Guarantees that argv[0] in the child and command.front() in the error message exist.
  if (options.command.empty()) throw std::invalid_argument("no program to start");
  LaunchPlan plan;
  for (const auto& [name, value] : childEnvironment(options)) {
    plan.environment.push_back(name + "=" + value);
  }
  plan.arguments = options.command;
  for (std::string& argument : plan.arguments) plan.argv.push_back(argument.data());
  plan.argv.push_back(nullptr);
  for (std::string& variable : plan.environment) plan.envp.push_back(variable.data());
  plan.envp.push_back(nullptr);
  plan.directory = options.workingDirectory.string();
  plan.standardInput = options.standardInput.value_or("").string();
  plan.standardOutput = options.standardOutput.value_or("").string();
  plan.standardError = options.standardError.value_or("").string();
  return plan;
}

[[noreturn]] void failInChild(int report, ChildStep step) {
  // errno is saved before write can change it.
  const ChildFailure failure{step, errno};
  [[maybe_unused]] const ssize_t ignored = write(report, &failure, sizeof failure);
  // _exit skips exit handlers and the flushing of stdio buffers copied from the parent, which
  // would otherwise run or print twice.
  _exit(127);
}

bool redirect(const std::string& path, int flags, int target) {
  if (path.empty()) return true;
  const int descriptor = open(path.c_str(), flags, 0644);
  if (descriptor < 0) return false;
  // Descriptors 0 to 2 already hold the terminal, so open returned a higher number and closing it
  // leaves the target open.
  const bool moved = dup2(descriptor, target) == target;
  close(descriptor);
  return moved;
}

bool dropPrivileges() {
  // Groups go first: after setuid the process no longer has the right to change them.
  return setgroups(0, nullptr) == 0 && setgid(kUnprivilegedGroup) == 0 &&
         setuid(kUnprivilegedUser) == 0;
}

// The test process may ignore or block signals; the program starts with the defaults.
void resetSignals() {
  struct sigaction defaultAction {};
  defaultAction.sa_handler = SIG_DFL;
  // Ignored signals and the signal mask survive an exec, hence the reset. SIGKILL and SIGSTOP
  // refuse the call, which is harmless as they cannot be changed anyway.
  for (int signalNumber = 1; signalNumber < NSIG; ++signalNumber) {
    sigaction(signalNumber, &defaultAction, nullptr);
  }
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
}

void closeAllBut(int keep) {
  // With keep at 7 this closes 3 to 6 and the next call everything from 8 up. With keep at 3 the
  // lower range would be empty.
  if (keep > 3) close_range(3, keep - 1, 0);
  close_range(keep + 1, ~0U, 0);
}

[[noreturn]] void runChild(const LaunchPlan& plan, bool unprivileged, int terminal, int report) {
  // Only a session leader can acquire a controlling terminal, so this precedes the ioctl.
  if (setsid() < 0) failInChild(report, ChildStep::Session);
  if (ioctl(terminal, TIOCSCTTY, 0) < 0) failInChild(report, ChildStep::Terminal);
  for (int target = STDIN_FILENO; target <= STDERR_FILENO; ++target) {
    if (dup2(terminal, target) != target) failInChild(report, ChildStep::Terminal);
  }
  if (chdir(plan.directory.c_str()) < 0) failInChild(report, ChildStep::Directory);
  // Relative paths resolve against the new directory, and files are opened with the rights held
  // before privileges are dropped.
  if (!redirect(plan.standardInput, O_RDONLY, STDIN_FILENO) ||
      !redirect(plan.standardOutput, O_WRONLY | O_CREAT | O_TRUNC, STDOUT_FILENO) ||
      !redirect(plan.standardError, O_WRONLY | O_CREAT | O_TRUNC, STDERR_FILENO)) {
    failInChild(report, ChildStep::Redirection);
  }
  if (unprivileged && !dropPrivileges()) failInChild(report, ChildStep::Privileges);
  resetSignals();
  // The report pipe stays open so that a failing execve can still be told to the parent.
  closeAllBut(report);
  // execve does not search PATH, so the command must name the program by a path; a relative one
  // starts at the new directory.
  execve(plan.argv[0], plan.argv.data(), plan.envp.data());
  failInChild(report, ChildStep::Exec);
}

// The failure the child reported before its exec, if any (the pipe closes at a successful exec).
std::optional<ChildFailure> readFailure(int report) {
  ChildFailure failure{};
  ssize_t got;
  do {
    got = read(report, &failure, sizeof failure);
  } while (got < 0 && errno == EINTR);
  if (got == static_cast<ssize_t>(sizeof failure)) return failure;
  return std::nullopt;
}

}  // namespace

pid_t launchInTerminal(const SessionOptions& options, int terminal) {
  const LaunchPlan plan = makePlan(options);
  int report[2];
  if (pipe2(report, O_CLOEXEC) < 0) throw std::runtime_error("pipe2 failed");
  const pid_t pid = fork();
  if (pid == 0) runChild(plan, options.unprivileged, terminal, report[1]);
  // The parent must give up its write end before reading, or the read would never see end of file
  // after a successful exec.
  close(report[1]);
  if (pid < 0) {
    close(report[0]);
    throw std::runtime_error("fork failed");
  }
  const std::optional<ChildFailure> failure = readFailure(report[0]);
  close(report[0]);
  if (failure) {
    // Reaps the child that has reported its failure, so no zombie remains when the caller gets an
    // exception instead of a pid.
    waitpid(pid, nullptr, 0);
    throw std::runtime_error("cannot start " + options.command.front() + ": " +
                             describe(failure->step) + ": " + std::strerror(failure->error));
  }
  return pid;
}
