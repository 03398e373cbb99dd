#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "harness/pty_session.h"
#include "support/temp_directory.h"
#include "support/byte_files.h"
#include "surface_data/table_geometry.h"

// Running the program as another user takes root.
#define SKIP_UNLESS_ROOT()                                                      \
  if (geteuid() != 0) GTEST_SKIP() << "runs the program as another user, which takes root"

inline SessionOptions editorIn(const std::filesystem::path& directory) {
  SessionOptions options;
  options.command = {SURFACE_BINARY};
  options.workingDirectory = directory;
  return options;
}

// A tile number as the page shows it: right-aligned in four cells.
inline std::string tileLabel(int tile) {
  char text[8];
  std::snprintf(text, sizeof text, "%4d", tile);
  return text;
}

// Waits for the start-up screen: the title and the box showing tile 0.
inline void expectStartUpScreen(PtySession& session) {
  ASSERT_TRUE(session.waitForText(1, 22, "TARNO SURFACE EDITOR 1.1 by KESTRAVIN"))
      << session.screenText();
  ASSERT_TRUE(session.waitForText(18, 38, " 0 ")) << session.screenText();
  ASSERT_TRUE(session.waitForQuiet(std::chrono::milliseconds(50)));
}
