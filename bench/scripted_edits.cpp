#include "scripted_edits.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "surface_data/table_geometry.h"

namespace {

// The keys of materials 0-14 in order.
constexpr std::string_view kMaterialKeys = "`1234567890-=[]";

class SpawnActions {
 public:
  SpawnActions() { posix_spawn_file_actions_init(&actions_); }
  ~SpawnActions() { posix_spawn_file_actions_destroy(&actions_); }
  // A copy would destroy the same actions twice.
  SpawnActions(const SpawnActions&) = delete;
  SpawnActions& operator=(const SpawnActions&) = delete;

  void open(int descriptor, const std::string& path, int flags) {
    posix_spawn_file_actions_addopen(&actions_, descriptor, path.c_str(), flags, 0644);
  }
  void changeDirectory(const std::string& path) {
    posix_spawn_file_actions_addchdir_np(&actions_, path.c_str());
  }
  const posix_spawn_file_actions_t* get() const { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

}  // namespace

std::string scriptedEditKeys(int count) {
  std::string keys = " ";
  for (int key = 1; key < count; ++key) {
    // The 15 keys come round again: key 16 is the first one once more, as (16 - 1) % 15 is 0.
    keys += kMaterialKeys[static_cast<std::size_t>(key - 1) % kMaterialKeys.size()];
  }
  return keys;
}

std::string surfaceAfterScriptedEdits(std::string initial, int count) {
  // In advance mode the cursor walks the cells of page 0 in order and wraps to the first.
  for (int key = 1; key < count; ++key) {
    // Key 129 is back on tile 0 and sets material 128 % 15 = 8 over the 0 from key 1.
    const auto tile = static_cast<std::size_t>((key - 1) % kTilesPerPage);
    if (initial.size() <= tile) initial.resize(tile + 1, '\0');
    initial[tile] = static_cast<char>((key - 1) % static_cast<int>(kMaterialKeys.size()));
  }
  return initial;
}

double runScriptedEdits(const std::filesystem::path& editor, const std::filesystem::path& directory,
                        const std::filesystem::path& keys) {
  SpawnActions actions;
  actions.open(0, keys.string(), O_RDONLY);
  actions.open(1, "/dev/null", O_WRONLY);
  actions.open(2, "/dev/null", O_WRONLY);
  actions.changeDirectory(directory.string());
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // A session of its own has no controlling terminal, so the screen lives in memory only.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);

  std::string program = editor.string();
  std::vector<char*> arguments{program.data(), nullptr};
  std::string locale = "LC_ALL=C.UTF-8";
  std::vector<char*> environment{locale.data(), nullptr};

  const auto startedAt = std::chrono::steady_clock::now();
  pid_t pid = -1;
  const int failed = posix_spawn(&pid, program.c_str(), actions.get(), &attributes,
                                 arguments.data(), environment.data());
  posix_spawnattr_destroy(&attributes);
  if (failed != 0) throw std::runtime_error("cannot start " + program);
  int status = 0;
  waitpid(pid, &status, 0);
  const auto endedAt = std::chrono::steady_clock::now();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error("the editor did not end with exit status 0 on scripted input");
  }
  return std::chrono::duration<double>(endedAt - startedAt).count();
}
