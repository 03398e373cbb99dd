// The pictures of the documentation are screenshots of the real binary in the terminal
// emulator, and the picture --picture draws of a sample table: this test fails when the
// program no longer shows what they show. Run with SURFACE_UPDATE_SCREENSHOTS=1 to write them
// anew from what it shows now.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "e2e_support.h"
#include "harness/svg_screenshot.h"

using namespace std::chrono_literals;

namespace {

// docs/ of the source tree, found from this file's own place in it (tests/e2e/).
const std::filesystem::path kDocs =
    std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "docs";

bool updating() {
  const char* update = std::getenv("SURFACE_UPDATE_SCREENSHOTS");
  return update != nullptr && std::string(update) == "1";
}

// The first line where the two texts differ, both versions of it, for the failure message.
std::string firstDifference(const std::string& committed, const std::string& shown) {
  std::istringstream a(committed), b(shown);
  std::string lineA, lineB;
  for (int number = 1;; ++number) {
    const bool moreA = static_cast<bool>(std::getline(a, lineA));
    const bool moreB = static_cast<bool>(std::getline(b, lineB));
    if (!moreA && !moreB) return "none";
    if (!moreA || !moreB || lineA != lineB) {
      return "line " + std::to_string(number) + "\n  committed: " + (moreA ? lineA : "(end)") +
             "\n  shown:     " + (moreB ? lineB : "(end)");
    }
  }
}

void compareOrUpdate(const std::string& name, const std::string& image) {
  const std::filesystem::path path = kDocs / name;
  if (updating()) {
    std::filesystem::create_directories(kDocs);
    std::ofstream(path, std::ios::binary) << image;
    return;
  }
  ASSERT_TRUE(std::filesystem::exists(path))
      << path << " is missing; SURFACE_UPDATE_SCREENSHOTS=1 writes it";
  const std::string committed = fileText(path);
  EXPECT_TRUE(committed == image)
      << path << " no longer shows what the program shows (SURFACE_UPDATE_SCREENSHOTS=1 "
      << "writes it anew); first difference at " << firstDifference(committed, image);
}

// Every material on the first page, in a pattern that does not repeat along a row.
std::string variedMaterials() {
  std::string bytes(kTilesPerPage, '\0');
  for (int tile = 0; tile < kTilesPerPage; ++tile) {
    bytes[tile] = static_cast<char>((tile * 7 + tile / 8) % 15);
  }
  return bytes;
}

// A table a little short of the whole: runs of every material across each archive, an odd
// byte here and there, and the last tiles past its end.
std::string sampleTable() {
  std::string bytes(kTileCount - kTilesPerPage - 16, '\0');
  for (std::size_t tile = 0; tile < bytes.size(); ++tile) {
    const std::size_t archive = tile / kTilesPerArchive;
    const bool odd = tile % 97 == 0;
    bytes[tile] = static_cast<char>(odd ? 200 : (archive + tile % kTilesPerArchive / 40) % 15);
  }
  return bytes;
}

}  // namespace

TEST(Screenshots, StartUpAndHelpScreensAreTheCommittedImages) {
  TempDirectory directory;
  writeFile(directory.path() / "surface.dat", variedMaterials());
  PtySession session(editorIn(directory.path()));
  expectStartUpScreen(session);
  compareOrUpdate("startup.svg", svgScreenshot(session));

  session.sendKeys({Key::F1});
  ASSERT_TRUE(session.waitForText(13, 50, "[ESC] = quit")) << session.screenText();
  ASSERT_TRUE(session.waitForQuiet(50ms));
  compareOrUpdate("help.svg", svgScreenshot(session));
}

TEST(Screenshots, ThePictureOfTheSampleTableIsTheCommittedOne) {
  TempDirectory directory;
  writeFile(directory.path() / "sample.dat", sampleTable());
  SessionOptions options = editorIn(directory.path());
  options.command.insert(options.command.end(), {"--picture", "sample.dat"});
  options.standardOutput = directory.path() / "picture.svg";
  PtySession session(options);
  ASSERT_EQ(session.waitForExit(), ProcessEnd::exited(0));
  compareOrUpdate("picture.svg", fileText(directory.path() / "picture.svg"));
}
