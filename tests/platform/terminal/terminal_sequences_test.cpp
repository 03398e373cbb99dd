#include "platform/terminal/terminfo_sequences.h"

#include <gtest/gtest.h>
#include <term.h>

#include <string>
#include <string_view>

namespace {

struct AddressCase {
  const char* name;
  const char* format;  // terminfo's cup
};

class CursorAddressesTest : public ::testing::TestWithParam<AddressCase> {};

TEST_P(CursorAddressesTest, EveryCellIsTheTerminalsOwnMove) {
  const char* format = GetParam().format;
  const CursorAddresses::Address address = [format](int row, int column) {
    return std::string(tiparm(format, row, column));
  };
  const CursorAddresses addresses(address);
  std::size_t longest = 0;
  for (int row = 0; row < kScreenRows; ++row) {
    for (int column = 0; column < kScreenColumns; ++column) {
      std::string written;
      addresses.appendTo(written, row, column);
      const std::string expected = address(row, column);
      ASSERT_EQ(written, expected) << "row " << row << ", column " << column;
      EXPECT_EQ(addresses(row, column), expected);
      longest = std::max(longest, expected.size());
    }
  }
  EXPECT_EQ(addresses.longest(), longest);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, CursorAddressesTest,
    ::testing::Values(AddressCase{"Xterm", "\x1b[%i%p1%d;%p2%dH"},
                      AddressCase{"CountedFromZero", "\x1b[%p1%d;%p2%dH"},
                      AddressCase{"ColumnFirst", "\x1b&a%p2%dc%p1%dY"},
                      AddressCase{"CharacterCoded", "\x1bY%p1%' '%+%c%p2%' '%+%c"},
                      AddressCase{"ZeroPadded", "\x1b[%i%p1%03d;%p2%03dH"},
                      AddressCase{"OtherFormBeyondColumnNine",
                                  "\x1b[%i%p1%d;%p2%d%?%p2%{9}%>%tG%eH%;"}),
    [](const ::testing::TestParamInfo<AddressCase>& info) { return info.param.name; });

TEST(TerminalSequencesTest, XtermMovesWithinARowOrColumnErasesAndRepeats) {
  const TerminalSequences sequences = buildTerminalSequences(xtermCapability);
  EXPECT_EQ(sequences.toColumn[59], "\x1b[60G");
  EXPECT_EQ(sequences.toRow[4], "\x1b[5d");
  EXPECT_EQ(sequences.carriageReturn, "\r");
  EXPECT_EQ(sequences.lineDown, "\n");
  // By one cell the single steps, where they are shorter.
  EXPECT_EQ(sequences.left[1], "\b");
  EXPECT_EQ(sequences.left[2], "\x1b[2D");
  EXPECT_EQ(sequences.right[1], "\x1b[C");
  EXPECT_EQ(sequences.up[1], "\x1b[A");
  EXPECT_EQ(sequences.down[1], "\n");
  EXPECT_TRUE(sequences.erasesInBackground);
  EXPECT_EQ(sequences.eraseLine, "\x1b[K");
  EXPECT_EQ(sequences.eraseCharacters[1], "\x1b[1X");
  EXPECT_EQ(sequences.eraseCharacters[kScreenColumns], "\x1b[80X");
  // Repeating n cells: the character, then n - 1 repeats of it.
  EXPECT_EQ(sequences.repeats[1], "");
  EXPECT_EQ(sequences.repeats[2], "\x1b[1b");
  EXPECT_EQ(sequences.repeats[kScreenColumns], "\x1b[79b");
}

// Xterm's strings, but erasing to the terminal's own colours.
const char* withoutBackgroundErase(const char* name) {
  return std::string_view(name) == "bce" ? nullptr : xtermCapability(name);
}

TEST(TerminalSequencesTest, NoErasingWhereItDoesNotKeepTheBackground) {
  const TerminalSequences sequences = buildTerminalSequences(withoutBackgroundErase);
  EXPECT_FALSE(sequences.erasesInBackground);
  EXPECT_EQ(sequences.eraseLine, "");
  for (int count = 0; count <= kScreenColumns; ++count) {
    EXPECT_EQ(sequences.eraseCharacters[static_cast<std::size_t>(count)], "") << count;
  }
}

// A repeat that does not write the character first, as the renderer needs.
const char* repeatByNumber(const char* name) {
  return std::string_view(name) == "rep" ? "\x1b[%p2%d;%p1%db" : xtermCapability(name);
}

TEST(TerminalSequencesTest, NoRepeatsInAnotherForm) {
  const TerminalSequences sequences = buildTerminalSequences(repeatByNumber);
  for (int count = 0; count <= kScreenColumns; ++count) {
    EXPECT_EQ(sequences.repeats[static_cast<std::size_t>(count)], "") << count;
  }
}

}  // namespace
