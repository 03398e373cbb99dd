#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "harness/pty_session.h"
#include "runtime/failure_report.h"
#include "support/temp_directory.h"
#include "support/byte_files.h"
#include "support/editor_screen.h"
#include "surface_data/table_geometry.h"

// Why a program cannot run as the harness's other user in `directory`, or nothing when it
// can: that takes root, and a directory the user can reach.
inline std::optional<std::string> whyNoOtherUserCanRunIn(const std::filesystem::path& directory) {
  if (geteuid() != 0) return "runs the program as another user, which takes root";
  for (std::filesystem::path step = std::filesystem::absolute(directory);;
       step = step.parent_path()) {
    struct stat status {};
    if (stat(step.c_str(), &status) != 0 || (status.st_mode & S_IXOTH) == 0) {
      return "the other user cannot reach " + directory.string() + ": " + step.string() +
             " is closed to others";
    }
    if (step == step.root_path()) return std::nullopt;
  }
}

#define SKIP_UNLESS_ANOTHER_USER_CAN_RUN_IN(directory) \
  if (auto why = whyNoOtherUserCanRunIn(directory)) GTEST_SKIP() << *why

inline SessionOptions editorIn(const std::filesystem::path& directory) {
  SessionOptions options;
  options.command = {SURFACE_BINARY};
  options.workingDirectory = directory;
  return options;
}

// The editor run as the other user in `directory`, from a copy of it there: the build may
// lie where that user cannot reach it (in a checkout under a directory of mode 0700, as
// root's home is). The directory must be one that whyNoOtherUserCanRunIn accepts.
inline SessionOptions editorAsAnotherUserIn(const std::filesystem::path& directory) {
  const std::filesystem::path copy = directory / "surface-as-another-user";
  std::filesystem::copy_file(SURFACE_BINARY, copy);
  std::filesystem::permissions(copy, std::filesystem::perms::owner_all |
                                         std::filesystem::perms::group_read |
                                         std::filesystem::perms::group_exec |
                                         std::filesystem::perms::others_read |
                                         std::filesystem::perms::others_exec);
  SessionOptions options = editorIn(directory);
  options.command = {copy.string()};
  options.unprivileged = true;
  return options;
}

// The process's state as the kernel shows it: 'R' running, 'S' asleep, 'T' stopped, 'Z' ended
// and not yet reaped; '?' once it is gone.
inline char processState(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  const auto afterName = line.rfind(')');
  return afterName == std::string::npos || afterName + 2 >= line.size() ? '?' : line[afterName + 2];
}

// Waits, once a key typed in the pause before the report prompt's key wait has reached the
// editor, until the pause's end has thrown it away and the editor sleeps, waiting for the next
// key: that one is taken.
inline testing::AssertionResult awaitTheKeyWaitPastThePause(PtySession& session) {
  if (session.waitUntil(
          [&] { return session.unreadInput() == 0 && processState(session.pid()) == 'S'; })) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure()
         << "no key wait after the pause: " << session.unreadInput()
         << " bytes unread, process state " << processState(session.pid()) << " ('?': ended)";
}

inline testing::AssertionResult typeInThePauseAndAwaitTheKeyWait(PtySession& session) {
  session.send("p");
  if (!session.waitUntil([&] { return session.unreadInput() > 0; })) {
    return testing::AssertionFailure() << "the key typed in the pause was read";
  }
  return awaitTheKeyWaitPastThePause(session);
}

// Waits for the start-up screen: the title and the box showing tile 0.
inline void expectStartUpScreen(PtySession& session) {
  ASSERT_TRUE(session.waitForText(1, 22, "TARNO SURFACE EDITOR 1.1 by KESTRAVIN"))
      << session.screenText();
  ASSERT_TRUE(session.waitForText(18, 38, " 0 ")) << session.screenText();
  ASSERT_TRUE(session.waitForQuiet(std::chrono::milliseconds(50)));
}
