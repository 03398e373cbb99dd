#include "platform/terminal/counted_sequences.h"

#include <gtest/gtest.h>
#include <term.h>

#include <ostream>
#include <string>

namespace {

struct CountedCase {
  const char* name;
  const char* format;  // terminfo's, with the count as its one parameter
  int first;
  int last;
  bool fewAsked;  // whether the rest are written without asking the terminal
};

void PrintTo(const CountedCase& counted, std::ostream* out) { *out << counted.format; }

class CountedSequencesTest : public ::testing::TestWithParam<CountedCase> {};

TEST_P(CountedSequencesTest, EveryCountIsTheTerminalsOwnAskingOnlyWhatIsNeeded) {
  const CountedCase& counted = GetParam();
  int asked = 0;
  const CountedSequence sequence = [&counted, &asked](int count) {
    ++asked;
    return std::string(tiparm(counted.format, count));
  };
  SequenceList list;
  appendEveryCount(list, counted.format, sequence, counted.first, counted.last);
  if (counted.fewAsked) {
    EXPECT_EQ(asked, 2);  // the last count, then the first
  } else {
    EXPECT_GE(asked, counted.last - counted.first + 1);
  }
  for (int count = counted.first; count <= counted.last; ++count) {
    ASSERT_EQ(list[static_cast<std::size_t>(count - counted.first)],
              tiparm(counted.format, count))
        << count;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Forms, CountedSequencesTest,
    ::testing::Values(CountedCase{"Plain", "\x1b[%p1%dC", 1, 79, true},
                      CountedCase{"CountedFromOne", "\x1b[%i%p1%dG", 0, 79, true},
                      CountedCase{"OneLess", "\x1b[%p1%{1}%-%db", 2, 80, true},
                      CountedCase{"DigitsBefore", "\x1b[1;%p1%dH", 0, 24, true},
                      CountedCase{"TwoMore", "\x1b[%p1%{2}%+%dA", 1, 24, false},
                      CountedCase{"HundredMore", "\x1b[%p1%{100}%+%dC", 1, 79, false},
                      CountedCase{"ZeroPadded", "\x1b[%p1%03dC", 1, 79, false},
                      CountedCase{"CharacterCoded", "\x1b[%p1%' '%+%cD", 1, 79, false},
                      CountedCase{"OtherFormForOneCount", "\x1b[%p1%d%?%p1%{20}%=%t;1%;d", 0,
                                  24, false}),
    [](const ::testing::TestParamInfo<CountedCase>& info) { return info.param.name; });

TEST(CountedSequences, WithoutTheCapabilityEveryCountIsAskedFor) {
  int asked = 0;
  SequenceList list;
  appendEveryCount(
      list, nullptr, [&asked](int) { return std::to_string(++asked); }, 1, 24);
  EXPECT_EQ(asked, 24);
  EXPECT_EQ(list[23], "24");
}

}  // namespace
