#include "console/number_reader.h"
#include "support/case_name.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

struct AcceptedLine {
  std::string line;
  Real value;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct; without it a failure would show the parameter as raw bytes.
void PrintTo(const AcceptedLine& c, std::ostream* out) { *out << '"' << c.line << '"'; }

class AcceptedLines : public testing::TestWithParam<AcceptedLine> {};

TEST_P(AcceptedLines, GiveTheirValue) {
  NumberReading reading = readNumber(GetParam().line);
  ASSERT_TRUE(reading.accepted()) << reading.message();
  // Exact equality: a result one unit off in the last place fails.
  EXPECT_EQ(reading.value, GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    Decimal, AcceptedLines,
    testing::Values(AcceptedLine{"", 0}, AcceptedLine{"    ", 0}, AcceptedLine{"7", 7},
                    AcceptedLine{" 1 2 ", 12}, AcceptedLine{" 1 2 . 5", 12.5f},
                    AcceptedLine{"2.5", 2.5f}, AcceptedLine{"- 3", -3}, AcceptedLine{"+4", 4},
                    AcceptedLine{"-", 0}, AcceptedLine{".", 0}, AcceptedLine{"E5", 0},
                    AcceptedLine{"1E", 1}, AcceptedLine{"1e1", 10}, AcceptedLine{"1D2", 100},
                    AcceptedLine{"1d-2", 0.01f}, AcceptedLine{"1 E - 2", 0.01f},
                    AcceptedLine{"1.E3", 1000}, AcceptedLine{".5", 0.5f},
                    AcceptedLine{"3E38", 3e38f}, AcceptedLine{"0E99999999999", 0}),
    CaseName());

// Leading zeros are not significant, and digits past the 18th before the point still
// count for the magnitude.
INSTANTIATE_TEST_SUITE_P(SignificantDigits, AcceptedLines,
                         testing::Values(AcceptedLine{"." + std::string(30, '0') + "1", 1e-31f},
                                         AcceptedLine{"000000000000000000000000025", 25},
                                         AcceptedLine{"1" + std::string(30, '0'), 1e30f},
                                         AcceptedLine{"123456789012345678999.5",
                                                      1.23456789012345678e20f}),
                         CaseName());

INSTANTIATE_TEST_SUITE_P(
    BasedIntegers, AcceptedLines,
    testing::Values(AcceptedLine{"&h1f", 31}, AcceptedLine{" &HFFFF", -1},
                    AcceptedLine{"&H8000", -32768}, AcceptedLine{"&H7FFF", 32767},
                    AcceptedLine{"&H10000", 65536}, AcceptedLine{"&HFFFFFFFF", -1},
                    AcceptedLine{"&H-1", -1}, AcceptedLine{"&H-8000", -32768},
                    AcceptedLine{"&H-FFFF", -65535}, AcceptedLine{"&H+10", 16},
                    AcceptedLine{"&O17", 15}, AcceptedLine{"&o17", 15}, AcceptedLine{"&17", 15},
                    AcceptedLine{"&-7", -7}, AcceptedLine{"&H", 0}, AcceptedLine{"&", 0},
                    AcceptedLine{"&O", 0}, AcceptedLine{"&H1F  ", 31},
                    // beyond 32 bits only the low 32 bits stay
                    AcceptedLine{"&H1000000FF", 255}, AcceptedLine{"&H100000000", 0}),
    CaseName());

INSTANTIATE_TEST_SUITE_P(
    Markers, AcceptedLines,
    testing::Values(AcceptedLine{"7%", 7}, AcceptedLine{"7 %", 7}, AcceptedLine{"-32768%", -32768},
                    AcceptedLine{"32767%", 32767}, AcceptedLine{"2147483647&", 2147483647.0f},
                    AcceptedLine{"-2147483648&", -2147483648.0f}, AcceptedLine{"1.5!", 1.5f},
                    AcceptedLine{"1E3#", 1000}, AcceptedLine{"!", 0}, AcceptedLine{"5 ! ", 5},
                    AcceptedLine{"&HFFFF%", -1}, AcceptedLine{"&H10000&", 65536},
                    AcceptedLine{"&H1F!", 31}),
    CaseName());

TEST(ReadNumber, RoundsToDoubleBeforeSingle) {
  // Just above the midpoint between 1 and the next single: the double rounding lands on the
  // midpoint itself, which then goes to the even single, 1.
  const char* line = "1.0000000596046447753906251";
  // Guards the premise: strtof rounds once, straight to single, and ends above 1, so the two ways
  // of rounding really differ for this line.
  ASSERT_GT(std::strtof(line, nullptr), 1.0f);
  EXPECT_EQ(readNumber(line).value, 1.0f);
}

// Overflow is judged on the rounded value. The midpoint above the largest single is about
// 3.402823567797E38, so ...677 rounds down to that single and ...678 rounds out of range.
TEST(ReadNumber, KeepsTheSingleRangeEdgeAfterRounding) {
  EXPECT_EQ(readNumber("3.4028235E38").value, std::numeric_limits<Real>::max());
  EXPECT_EQ(readNumber("3.4028235677E38").value, std::numeric_limits<Real>::max());
  EXPECT_EQ(readNumber("3.4028235678E38").rejection, Rejection::Overflow);
  EXPECT_EQ(readNumber("-3.4028235678E38").rejection, Rejection::Overflow);
}

// An underflow is not a rejection: 1E-50 lies below half the smallest subnormal, about 7E-46, and
// quietly becomes 0.
TEST(ReadNumber, KeepsSubnormalsAndFlushesOnlyWhatRoundsToZero) {
  EXPECT_EQ(readNumber("1E-40").value, 1e-40f);
  EXPECT_EQ(readNumber("1.4E-45").value, std::numeric_limits<Real>::denorm_min());
  EXPECT_EQ(readNumber("1E-50").value, 0.0f);
  EXPECT_EQ(readNumber("1E-99999999999").value, 0.0f);
}

struct RejectedLine {
  std::string line;
  Rejection rejection;
};

void PrintTo(const RejectedLine& c, std::ostream* out) { *out << '"' << c.line << '"'; }

class RejectedLines : public testing::TestWithParam<RejectedLine> {};

TEST_P(RejectedLines, AreRejectedForTheirReason) {
  EXPECT_EQ(readNumber(GetParam().line).rejection, GetParam().rejection);
}

INSTANTIATE_TEST_SUITE_P(WithoutMessage, RejectedLines,
                         testing::Values(RejectedLine{"12abc", Rejection::WithoutMessage},
                                         RejectedLine{"1,2", Rejection::WithoutMessage},
                                         RejectedLine{"1 2x", Rejection::WithoutMessage},
                                         RejectedLine{"1.2.3", Rejection::WithoutMessage},
                                         RejectedLine{"--1", Rejection::WithoutMessage},
                                         RejectedLine{"1-", Rejection::WithoutMessage},
                                         RejectedLine{"1E.5", Rejection::WithoutMessage},
                                         RejectedLine{"7%%", Rejection::WithoutMessage},
                                         RejectedLine{"7!x", Rejection::WithoutMessage},
                                         RejectedLine{"&H1 F", Rejection::WithoutMessage},
                                         RejectedLine{"&H1 %", Rejection::WithoutMessage},
                                         RejectedLine{"&HG", Rejection::WithoutMessage},
                                         RejectedLine{"&O8", Rejection::WithoutMessage},
                                         RejectedLine{"&8", Rejection::WithoutMessage},
                                         RejectedLine{"& 1", Rejection::WithoutMessage},
                                         RejectedLine{std::string("1\0", 2),
                                                      Rejection::WithoutMessage},
                                         RejectedLine{"1E39x", Rejection::WithoutMessage}),
                         CaseName());

// 1D309 exceeds even a double, whose limit is about 1.8E308, and must be reported like 1E39, which
// exceeds only a single.
INSTANTIATE_TEST_SUITE_P(
    Overflow, RejectedLines,
    testing::Values(RejectedLine{"1E39", Rejection::Overflow},
                    RejectedLine{"-1E39", Rejection::Overflow},
                    RejectedLine{"1D309", Rejection::Overflow},
                    RejectedLine{"1E99999999999", Rejection::Overflow},
                    RejectedLine{"1" + std::string(39, '0'), Rejection::Overflow},
                    RejectedLine{"1" + std::string(39, '0') + "!", Rejection::Overflow}),
    CaseName());

INSTANTIATE_TEST_SUITE_P(TypeMismatch, RejectedLines,
                         testing::Values(RejectedLine{"40000%", Rejection::TypeMismatch},
                                         RejectedLine{"32768%", Rejection::TypeMismatch},
                                         RejectedLine{"-32769%", Rejection::TypeMismatch},
                                         RejectedLine{"1.5%", Rejection::TypeMismatch},
                                         RejectedLine{"1.%", Rejection::TypeMismatch},
                                         RejectedLine{"1E2%", Rejection::TypeMismatch},
                                         RejectedLine{"%", Rejection::TypeMismatch},
                                         RejectedLine{"-%", Rejection::TypeMismatch},
                                         RejectedLine{"2147483648&", Rejection::TypeMismatch},
                                         RejectedLine{"1.5&", Rejection::TypeMismatch},
                                         RejectedLine{"&H10000%", Rejection::TypeMismatch},
                                         RejectedLine{"&H%", Rejection::TypeMismatch},
                                         RejectedLine{"-&H1", Rejection::TypeMismatch},
                                         // the marker is judged before what follows it
                                         RejectedLine{"1.5%x", Rejection::TypeMismatch},
                                         RejectedLine{"1E39%", Rejection::TypeMismatch}),
                         CaseName());

// An accepted line and a rejection without message both give an empty text, so the message cannot
// tell them apart.
TEST(ReadNumber, NamesTheMessagesOfItsRejections) {
  EXPECT_EQ(readNumber("1E39").message(), "Overflow");
  EXPECT_EQ(readNumber("1.5%").message(), "Type mismatch");
  EXPECT_EQ(readNumber("12abc").message(), "");
  EXPECT_EQ(readNumber("12").message(), "");
}

}  // namespace
