#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <iomanip>
#include <string>

#include "console/number_text.h"
#include "support/case_name.h"

namespace {

struct NumberCase {
  Real value;
  const char* text;
};

// GoogleTest prints the parameter with this. Nine significant digits tell any two singles apart;
// at the default six, 1e7f and 10000001.0f would both show as 1e+07.
std::ostream& operator<<(std::ostream& out, const NumberCase& c) {
  return out << std::setprecision(9) << c.value << " -> \"" << c.text << '"';
}

class NumberTextTest : public testing::TestWithParam<NumberCase> {};

TEST_P(NumberTextTest, GivesTheText) {
  EXPECT_EQ(std::string(numberToText(GetParam().value).view()), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    TableOfForms, NumberTextTest,
    testing::Values(NumberCase{0.0f, " 0"}, NumberCase{-0.0f, " 0"}, NumberCase{1.0f, " 1"},
                    NumberCase{127.0f, " 127"}, NumberCase{4095.0f, " 4095"},
                    NumberCase{6143.0f, " 6143"}, NumberCase{76.8f, " 76.8"},
                    NumberCase{-1.0f, "-1"}, NumberCase{1e7f, " 1E+07"},
                    NumberCase{1e6f, " 1000000"}, NumberCase{12345678.0f, " 1.234568E+07"},
                    NumberCase{1234567.5f, " 1234568"}, NumberCase{0.5f, " .5"},
                    NumberCase{0.128f, " .128"}, NumberCase{1e-7f, " .0000001"},
                    NumberCase{1.5e-7f, " 1.5E-07"}, NumberCase{1e-8f, " 1E-08"}),
    CaseName());

// Floats are rarely exact in decimal: the 8th digit of the 16-digit expansion rounds half up,
// and a carry may run through every digit.
INSTANTIATE_TEST_SUITE_P(
    Rounding, NumberTextTest,
    testing::Values(NumberCase{588.8f, " 588.8"},        // 588.7999877...
                    NumberCase{0.1f, " .1"},             // 0.1000000014...
                    NumberCase{0.01f, " .01"},           // 0.0099999997...: carry out
                    NumberCase{1e-5f, " .00001"},        // 0.0000099999997...: carry out
                    NumberCase{1e11f, " 1E+11"},         // 99999997952: carry out
                    NumberCase{1234566.5f, " 1234567"},  // half up, not to even
                    NumberCase{1000000.5f, " 1000001"},
                    NumberCase{999999.9375f, " 999999.9"},  // 8th digit 3 stays down
                    NumberCase{123456.7f, " 123456.7"},     // 123456.703125
                    NumberCase{16777215.0f, " 1.677722E+07"}, NumberCase{FLT_MAX, " 3.402823E+38"},
                    NumberCase{FLT_MIN, " 1.175494E-38"},
                    NumberCase{FLT_TRUE_MIN, " 1.401298E-45"}),
    CaseName());

INSTANTIATE_TEST_SUITE_P(Negatives, NumberTextTest,
                         testing::Values(NumberCase{-588.8f, "-588.8"}, NumberCase{-0.5f, "-.5"},
                                         NumberCase{-12345678.0f, "-1.234568E+07"},
                                         NumberCase{-1e-8f, "-1E-08"},
                                         NumberCase{-FLT_MAX, "-3.402823E+38"}),
                         CaseName());

// Plain form needs the last digit at 10^-7 or above and at most 7 digits before the point.
INSTANTIATE_TEST_SUITE_P(
    PlainOrExponentForm, NumberTextTest,
    testing::Values(NumberCase{9999999.0f, " 9999999"}, NumberCase{1e7f, " 1E+07"},
                    NumberCase{10000001.0f, " 1E+07"}, NumberCase{10000010.0f, " 1.000001E+07"},
                    NumberCase{0.1234567f, " .1234567"}, NumberCase{0.01234567f, " 1.234567E-02"},
                    NumberCase{1.2e-7f, " 1.2E-07"}, NumberCase{3e-7f, " .0000003"},
                    NumberCase{1.5f, " 1.5"}, NumberCase{1000.25f, " 1000.25"}),
    CaseName());

// The words keep the sign place of the numbers, so each of the three texts is four characters
// long.
TEST(NumberTextNotFinite, GivesAShortWord) {
  EXPECT_EQ(numberToText(INFINITY).view(), " INF");
  EXPECT_EQ(numberToText(-INFINITY).view(), "-INF");
  EXPECT_EQ(numberToText(NAN).view(), " NAN");
}

}  // namespace
