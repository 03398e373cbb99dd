// Standard input or output closed when the program starts: no descriptor of its own takes
// their numbers (the keys would be read from its signal wake-up pipe), and a closed one it
// needs is a failure told as such, status 1, in the editor (on a terminal or headless) and in
// the shell modes alike.
#include <gtest/gtest.h>

#include <string>

#include "e2e_support.h"

namespace {

struct ClosedCase {
  const char* name;
  const char* arguments;   // the program's arguments and redirections, for sh
  bool tableIsADirectory;  // else a table of one tile
  const char* errors;      // all of standard error
  const char* shown;       // what the terminal shows somewhere, "" for nothing in particular
};

const char* const kClosedInput = "surface: cannot read standard input: Bad file descriptor\n";
const char* const kClosedOutput = "surface: write error: Bad file descriptor\n";

const ClosedCase kClosedCases[] = {
    {"editor on the terminal, input closed", "<&-", false, kClosedInput, "Device I/O error in"},
    {"headless editor, input closed", "<&- >/dev/null", false, kClosedInput, ""},
    {"editor on the terminal, output closed, its report written there", ">&-", true,
     "surface: cannot open surface.dat: Is a directory\n"
     "surface: write error: Bad file descriptor\n",
     ""},
    {"--load, input closed", "--load <&-", false, kClosedInput, ""},
    {"--dump -, input closed", "--dump - <&-", false, kClosedInput, ""},
    {"--dump, output closed", "--dump >&-", false, kClosedOutput, ""},
    {"--load, output closed", "--load </dev/null >&-", false, kClosedOutput, ""},
    {"--version, output closed", "--version >&-", false, kClosedOutput, ""},
};

TEST(StandardDescriptors, AClosedOneIsToldAsClosedAndNothingElseTakesItsNumber) {
  for (const ClosedCase& closed : kClosedCases) {
    SCOPED_TRACE(closed.name);
    TempDirectory directory;
    if (closed.tableIsADirectory) {
      std::filesystem::create_directory(directory.path() / "surface.dat");
    } else {
      writeFile(directory.path() / "surface.dat", std::vector<unsigned char>{3});
    }
    SessionOptions options = editorIn(directory.path());
    options.command = {"/bin/sh", "-c", std::string("exec \"$0\" ") + closed.arguments + " 2>err",
                       SURFACE_BINARY};
    PtySession session(options);
    if (*closed.shown != '\0') {
      ASSERT_TRUE(session.waitUntil([&] {
        return session.screenText().find(closed.shown) != std::string::npos;
      })) << session.screenText();
    }
    ASSERT_EQ(session.waitForExit(), ProcessEnd::exited(1)) << session.screenText();
    EXPECT_EQ(fileText(directory.path() / "err"), closed.errors);
    EXPECT_FALSE(session.inRawMode());
    EXPECT_TRUE(session.echoOn());
  }
}

}  // namespace
