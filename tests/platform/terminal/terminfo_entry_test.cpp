#include "platform/terminal/terminfo_entry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/terminal/terminfo_sequences.h"
#include "support/loaded_terminfo.h"
#include "support/temp_directory.h"

namespace {

class TerminfoEntryTest : public ::testing::TestWithParam<const char*> {};

// A name of another kind reads as absent, not as terminfo's marker for it.
TEST_P(TerminfoEntryTest, EachKindReadsOnlyItsOwnCapabilities) {
  LoadedTerminfo entry(GetParam());
  ASSERT_TRUE(entry.loaded()) << GetParam();
  ASSERT_NE(terminfoString("cup"), nullptr);
  EXPECT_GT(std::string(terminfoString("cup")).size(), 2u);
  EXPECT_EQ(terminfoString("cols"), nullptr);
  EXPECT_EQ(terminfoString("am"), nullptr);
  EXPECT_EQ(terminfoString("no-such-capability"), nullptr);
  EXPECT_FALSE(terminfoFlag("cup"));
  EXPECT_FALSE(terminfoFlag("cols"));
  EXPECT_LT(terminfoNumber("cup"), 0);
  EXPECT_LT(terminfoNumber("am"), 0);
  EXPECT_EQ(terminfoNumber("cols"), 80);
}

INSTANTIATE_TEST_SUITE_P(InstalledEntries, TerminfoEntryTest,
                         ::testing::ValuesIn(kInstalledEntries),
                         entryCaseName<::testing::TestParamInfo<const char*>>);

// Extended flags, numbers and strings, and numbers beyond the short form.
TEST(TerminfoEntry, ExtendedCapabilitiesAndLargeNumbers) {
  TempDirectory directory;
  const std::string source = directory.path() / "entry.src";
  std::ofstream(source) << "surface-test-extended|extended capabilities, am, XT, Xb,"
                           " colors#0x1000000, pairs#0x10000, cols#80, Xn#70000, Xm#12,"
                           " cup=\\E[%i%p1%d;%p2%dH, Ss=\\E[%p1%d q, kUP5=\\E[1;5A,\n";
  const std::string command = "tic -x -o '" + directory.path().string() + "' '" + source + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  setenv("TERMINFO", directory.path().c_str(), 1);
  {
    LoadedTerminfo entry("surface-test-extended");
    ASSERT_TRUE(entry.loaded());
    EXPECT_GE(terminfoNumber("colors"), 32767);
    EXPECT_EQ(terminfoNumber("Xm"), 12);
    EXPECT_TRUE(terminfoFlag("Xb"));
    EXPECT_TRUE(terminfoFlag("am"));
    EXPECT_FALSE(terminfoFlag("bce"));
    EXPECT_STREQ(terminfoString("kUP5"), "\x1b[1;5A");
    EXPECT_STREQ(terminfoString("Ss"), "\x1b[%p1%d q");
    EXPECT_EQ(terminfoString("kDN5"), nullptr);
  }
  unsetenv("TERMINFO");
}

TEST(TerminfoEntry, WithoutAnEntryEveryCapabilityIsAbsent) {
  TERMINAL* loaded = set_curterm(nullptr);
  EXPECT_EQ(terminfoString("cup"), nullptr);
  EXPECT_FALSE(terminfoFlag("am"));
  EXPECT_LT(terminfoNumber("colors"), 0);
  set_curterm(loaded);
}

// What the entry lacks comes from xterm only where the program cannot do without it.
TEST(TerminfoEntry, XtermFillsInOnlyWhatCannotBeDoneWithout) {
  LoadedTerminfo entry("vt100");
  ASSERT_TRUE(entry.loaded());
  EXPECT_STREQ(terminfoOrXtermCapability("cup"), terminfoString("cup"));
  EXPECT_STREQ(terminfoOrXtermCapability("civis"), xtermCapability("civis"));
  for (const char* shortening : {"rep", "ech", "hpa", "vpa", "Ss"}) {
    EXPECT_EQ(terminfoOrXtermCapability(shortening), nullptr) << shortening;
  }
  EXPECT_EQ(terminfoOrXtermCapability("bce"), nullptr);
  LoadedTerminfo erasing("xterm-256color");
  ASSERT_TRUE(erasing.loaded());
  EXPECT_STREQ(terminfoOrXtermCapability("bce"), "");
}

}  // namespace
