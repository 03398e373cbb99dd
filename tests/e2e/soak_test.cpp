// A million random keys through redirected standard input, with no terminal at all, checked
// against the editor model: the file must agree byte for byte.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <random>
#include <string>

#include "e2e_support.h"
#include "support/editor_model.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;

constexpr std::size_t kKeyCount = 1'000'000;

// Bytes that are no command in the key loop. Redirected input has no extended keys, so a
// byte 0 is an ordinary character too; Escape (27) is left out, as it ends the program.
bool isCommand(unsigned char byte) {
  return byte == 27 || byte == ' ' || byte == 'g' || byte == 'G' ||
         EditorModel::kMaterialKeys.find(static_cast<char>(byte)) != std::string_view::npos ||
         EditorModel::kHelpKeys.find(static_cast<char>(byte)) != std::string_view::npos;
}

// Draws the keys and plays them on the model as they are drawn.
class KeyScript {
 public:
  KeyScript(unsigned seed, EditorModel& model) : random_(seed), model_(model) {}

  std::string keys(std::size_t count) {
    std::string bytes;
    bytes.reserve(count + 8);
    while (bytes.size() < count) addKey(bytes);
    return bytes;
  }

 private:
  // 60 % material keys (a tenth of them by the characters the help screen names), 5 % space,
  // 0.2 % go-to commands (whose digits and Enter count as keys too), and the rest bytes that
  // are no command.
  void addKey(std::string& bytes) {
    const int kind = perMille_(random_);
    if (kind < 600) {
      const int material = material_(random_);
      const std::string_view keys = kind < 60 ? EditorModel::kHelpKeys : EditorModel::kMaterialKeys;
      bytes += keys[material];
      model_.setMaterial(material);
    } else if (kind < 650) {
      bytes += ' ';
      model_.toggleAdvance();
    } else if (kind < 652) {
      const int archive = archive_(random_);
      bytes += "g" + std::to_string(archive) + "\r";
      model_.goToArchive(archive);
    } else {
      unsigned char byte;
      do {
        byte = static_cast<unsigned char>(byte_(random_));
      } while (isCommand(byte));
      bytes += static_cast<char>(byte);
    }
  }

  std::mt19937 random_;
  EditorModel& model_;
  std::uniform_int_distribution<int> perMille_{0, 999};
  std::uniform_int_distribution<int> material_{0, 14};
  std::uniform_int_distribution<int> archive_{0, kArchiveCount - 1};
  std::uniform_int_distribution<int> byte_{0, 255};
};

// The editor in a session of its own (so with no controlling terminal), its input from a
// file, its output thrown away, its error output kept for the failure message.
pid_t startWithoutTerminal(const std::filesystem::path& directory) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "keys", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "errors", O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  char* arguments[] = {const_cast<char*>(SURFACE_BINARY), nullptr};
  pid_t pid = -1;
  const int failed = posix_spawn(&pid, SURFACE_BINARY, &actions, &attributes, arguments, environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return failed == 0 ? pid : -1;
}

// The wait status, or nothing if the program has not ended within the time (it is then
// killed and reaped).
std::optional<int> waitForEnd(pid_t pid, std::chrono::milliseconds timeout) {
  const int descriptor = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  pollfd ended{descriptor, POLLIN, 0};
  const bool inTime = descriptor >= 0 && poll(&ended, 1, static_cast<int>(timeout.count())) == 1;
  if (descriptor >= 0) close(descriptor);
  if (!inTime) kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  return inTime ? std::optional<int>(status) : std::nullopt;
}

std::string randomBytes(std::size_t count, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> byte(0, 255);
  std::string bytes(count, '\0');
  for (char& each : bytes) each = static_cast<char>(byte(random));
  return bytes;
}

std::optional<std::size_t> firstDifference(const std::vector<unsigned char>& a,
                                           const std::vector<unsigned char>& b) {
  const auto [inA, inB] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
  if (inA == a.end() && inB == b.end()) return std::nullopt;
  return static_cast<std::size_t>(inA - a.begin());
}

}  // namespace

TEST(Soak, AMillionRedirectedKeysLeaveTheFileTheModelHolds) {
  TempDirectory directory;
  // Any bytes, materials or not, and past the last tile, where nothing may change them.
  const std::string initial = randomBytes(6200, 7);
  writeFile(directory.path() / "surface.dat", initial);
  EditorModel model;
  model.file.assign(initial.begin(), initial.end());
  KeyScript script(20240611, model);
  // The keys behind Escape are never read.
  writeFile(directory.path() / "keys", script.keys(kKeyCount) +
                                           "\x1b"
                                           "3]5");

  const auto started = std::chrono::steady_clock::now();
  const pid_t pid = startWithoutTerminal(directory.path());
  ASSERT_GT(pid, 0) << "cannot start " << SURFACE_BINARY;
  const std::optional<int> status = waitForEnd(pid, 60s);
  const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started);
  RecordProperty("keys", static_cast<int>(kKeyCount));
  RecordProperty("seconds", std::to_string(seconds.count()));

  const auto errors = readFile(directory.path() / "errors");
  ASSERT_TRUE(status) << "still running after 60 s";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0)
      << "wait status " << *status << "\n"
      << std::string(errors.begin(), errors.end());
  const auto file = readFile(directory.path() / "surface.dat");
  EXPECT_EQ(file.size(), model.file.size());
  EXPECT_EQ(firstDifference(file, model.file), std::nullopt)
      << "at that offset the file holds another byte than the model";
  EXPECT_TRUE(errors.empty()) << std::string(errors.begin(), errors.end());
}
