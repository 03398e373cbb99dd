// Standard input, output or error closed when the program starts: no descriptor of its own
// takes their numbers, and a closed one it needs is told as such, in the editor (on a terminal
// or headless) and in the shell modes alike.
#include <gtest/gtest.h>

#include <string>

#include "e2e_support.h"

namespace {

struct ClosedCase {
  const char* name;
  const char* arguments;  // the program's arguments and redirections, for sh
  int status;
  const char* errors;  // all of standard error
  const char* shown;   // what the terminal shows somewhere, "" for nothing in particular
};

const char* const kClosedInput = "surface: cannot read standard input: Bad file descriptor\n";
const char* const kClosedOutput = "surface: write error: Bad file descriptor\n";

const ClosedCase kClosedCases[] = {
    {"editor on the terminal, input closed", "<&-", 1, kClosedInput, "Device I/O error in"},
    {"headless editor, input closed", "<&- >/dev/null", 1, kClosedInput, ""},
    {"editor on the terminal, output closed and the table a directory", ">&-", 1,
     "surface: cannot open surface.dat: Is a directory\n"
     "surface: write error: Bad file descriptor\n",
     ""},
    {"--load, input closed", "--load <&-", 1, kClosedInput, ""},
    {"--dump -, input closed", "--dump - <&-", 1, kClosedInput, ""},
    {"--dump, output closed", "--dump >&-", 1, kClosedOutput, ""},
    {"--load, output closed", "--load </dev/null >&-", 1, kClosedOutput, ""},
    {"--version, output closed", "--version >&-", 1, kClosedOutput, ""},
};

TEST(StandardDescriptors, AClosedOneIsToldAsClosedAndNothingElseTakesItsNumber) {
  for (const ClosedCase& closed : kClosedCases) {
    SCOPED_TRACE(closed.name);
    TempDirectory directory;
    const bool tableIsADirectory = std::string(closed.name).find("directory") != std::string::npos;
    if (tableIsADirectory) {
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
    ASSERT_EQ(session.waitForExit(), ProcessEnd::exited(closed.status)) << session.screenText();
    EXPECT_EQ(fileText(directory.path() / "err"), closed.errors);
    EXPECT_FALSE(session.inRawMode());
    EXPECT_TRUE(session.echoOn());
  }
}

}  // namespace
