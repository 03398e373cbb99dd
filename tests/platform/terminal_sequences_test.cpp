#include "platform/terminal_sequences.h"

#include <gtest/gtest.h>
#include <term.h>

#include <string>

namespace {

struct AddressCase {
  const char* name;
  const char* format;  // terminfo's cup
  bool decimal;        // kept as texts around two numbers
};

class CursorAddressesTest : public ::testing::TestWithParam<AddressCase> {};

TEST_P(CursorAddressesTest, EveryCellIsTheTerminalsOwnMove) {
  const char* format = GetParam().format;
  // The copy into a std::string matters: tiparm's result lies in a buffer that its next call
  // overwrites.
  const CursorAddresses::Address address = [format](int row, int column) {
    return std::string(tiparm(format, row, column));
  };
  const CursorAddresses addresses(address);
  EXPECT_EQ(addresses.decimal(), GetParam().decimal);
  // Gathered over all cells, because the length varies: xterm's form takes six bytes for one-digit
  // numbers and eight for two-digit ones.
  std::size_t longest = 0;
  for (int row = 0; row < kScreenRows; ++row) {
    for (int column = 0; column < kScreenColumns; ++column) {
      std::string written;
      addresses.appendTo(written, row, column);
      const std::string expected = address(row, column);
      ASSERT_EQ(written, expected) << "row " << row << ", column " << column;
      EXPECT_EQ(addresses.length(row, column), expected.size());
      longest = std::max(longest, expected.size());
    }
  }
  EXPECT_EQ(addresses.longest(), longest);
}

// %i adds one to both parameters, so cell 0, 0 is "\x1b[1;1H" for xterm. The last form looks
// decimal at first: column 8 is sent as 9 and ends in 'H', but column 9 is sent as 10 and ends in
// 'G'. A check of the first few columns alone would take it for decimal.
INSTANTIATE_TEST_SUITE_P(
    Forms, CursorAddressesTest,
    ::testing::Values(AddressCase{"Xterm", "\x1b[%i%p1%d;%p2%dH", true},
                      AddressCase{"CountedFromZero", "\x1b[%p1%d;%p2%dH", true},
                      AddressCase{"ColumnFirst", "\x1b&a%p2%dc%p1%dY", true},
                      AddressCase{"CharacterCoded", "\x1bY%p1%' '%+%c%p2%' '%+%c", false},
                      AddressCase{"ZeroPadded", "\x1b[%i%p1%03d;%p2%03dH", false},
                      AddressCase{"OtherFormBeyondColumnNine",
                                  "\x1b[%i%p1%d;%p2%d%?%p2%{9}%>%tG%eH%;", false}),
    [](const ::testing::TestParamInfo<AddressCase>& info) { return info.param.name; });

}  // namespace
