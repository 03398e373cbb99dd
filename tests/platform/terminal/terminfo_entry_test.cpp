#include "platform/terminal/terminfo_entry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "support/loaded_terminfo.h"
#include "support/temp_directory.h"

namespace {

// The names of every capability terminfo knows, then the loaded entry's extended ones.
std::vector<std::string> everyName() {
  std::vector<std::string> names;
  for (const char* const* kind : {boolnames, numnames, strnames}) {
    for (const char* const* name = kind; *name != nullptr; ++name) names.emplace_back(*name);
  }
  const TERMTYPE& entry = cur_term->type;
  const int extended = entry.ext_Booleans + entry.ext_Numbers + entry.ext_Strings;
  for (int index = 0; index < extended; ++index) names.emplace_back(entry.ext_Names[index]);
  return names;
}

const char* stringByTerminfo(const char* name) {
  const char* value = tigetstr(name);
  return value == reinterpret_cast<const char*>(-1) ? nullptr : value;
}

void expectTerminfosOwnValues(const char* term) {
  const std::vector<std::string> names = everyName();
  std::size_t strings = 0;
  for (const std::string& each : names) {
    const char* name = each.c_str();
    EXPECT_STREQ(terminfoString(name), stringByTerminfo(name)) << term << " " << name;
    EXPECT_EQ(terminfoFlag(name), tigetflag(name) > 0) << term << " " << name;
    const int number = tigetnum(name);
    EXPECT_EQ(terminfoNumber(name) < 0, number < 0) << term << " " << name;
    if (number >= 0) {
      EXPECT_EQ(terminfoNumber(name), std::min(number, 32767)) << term << " " << name;
    }
    if (terminfoString(name) != nullptr) ++strings;
  }
  // The entry is really there to be read.
  EXPECT_GT(strings, 0u) << term;
}

class TerminfoEntryTest : public ::testing::TestWithParam<const char*> {};

TEST_P(TerminfoEntryTest, EveryCapabilityReadsAsTerminfoHasIt) {
  LoadedTerminfo entry(GetParam());
  ASSERT_TRUE(entry.loaded()) << GetParam();
  expectTerminfosOwnValues(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    InstalledEntries, TerminfoEntryTest,
    ::testing::ValuesIn(kInstalledEntries), entryCaseName<::testing::TestParamInfo<const char*>>);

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
    expectTerminfosOwnValues("surface-test-extended");
    EXPECT_EQ(terminfoNumber("colors"), 32767);
    EXPECT_EQ(terminfoNumber("Xm"), 12);
    EXPECT_TRUE(terminfoFlag("Xb"));
    EXPECT_STREQ(terminfoString("kUP5"), "\x1b[1;5A");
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

}  // namespace
