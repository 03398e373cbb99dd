#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "runtime/numbers.h"
#include "runtime/run_error.h"

namespace {

// Passes only when convert raises a RunError with the Overflow code. A conversion that returns
// reaches ADD_FAILURE, and an exception of another type is not caught here.
template <typename Conversion>
void expectOverflow(Conversion convert, Wide value) {
  try {
    convert(value);
    ADD_FAILURE() << "no failure for " << value;
  } catch (const RunError& error) {
    EXPECT_EQ(error.code(), static_cast<int>(ErrorCode::Overflow)) << value;
  }
}

// Singles just above 1 are 2^-23 apart, so half a step is 2^-24. Just below FLT_MAX they are 2^104
// apart, so half a step is 2^103.
const Wide kHalfUlpAtOne = std::ldexp(1.0L, -24);
const Wide kHalfUlpAtMax = std::ldexp(1.0L, 103);

TEST(StoreReal, RoundsToNearestWithTiesToEven) {
  EXPECT_EQ(storeReal(1.0L + kHalfUlpAtOne), 1.0f);                        // tie, even below
  EXPECT_EQ(storeReal(1.0L + 3 * kHalfUlpAtOne), 1.0f + 2 * FLT_EPSILON);  // tie, even above
  EXPECT_EQ(storeReal(1.0L + kHalfUlpAtOne * 1.5L), 1.0f + FLT_EPSILON);   // past the tie
  EXPECT_EQ(storeReal(0.1L), 0.1f);
  EXPECT_EQ(storeReal(-588.8L), -588.8f);
}

TEST(StoreReal, KeepsTheSingleRangeAndFailsBeyondIt) {
  EXPECT_EQ(storeReal(FLT_MAX), FLT_MAX);
  // Below the halfway point to the next power of two it still rounds down to FLT_MAX.
  EXPECT_EQ(storeReal(FLT_MAX + kHalfUlpAtMax - std::ldexp(1.0L, 80)), FLT_MAX);
  EXPECT_EQ(storeReal(-(FLT_MAX + kHalfUlpAtMax - std::ldexp(1.0L, 80))), -FLT_MAX);
  // The halfway point itself goes to even, which is beyond the range.
  expectOverflow(storeReal, FLT_MAX + kHalfUlpAtMax);
  expectOverflow(storeReal, -(FLT_MAX + kHalfUlpAtMax));
  expectOverflow(storeReal, 1e39L);
}

TEST(StoreReal, TooSmallBecomesZeroWithoutFailing) { EXPECT_EQ(storeReal(1e-50L), 0.0f); }

TEST(StoreSum, AddsInWideAndRoundsOnce) {
  const Real twoTo24 = 16777216.0f;              // from here on a single real steps by 2
  EXPECT_EQ(storeSum(twoTo24, 1), twoTo24);      // tie, even below
  EXPECT_EQ(storeSum(twoTo24, 3), twoTo24 + 4);  // tie, even above
  EXPECT_EQ(storeSum(twoTo24, -1), twoTo24 - 1);
  // Just past the tie: a step rounded to single before the sum would land on the tie.
  EXPECT_EQ(storeSum(twoTo24, 1 + std::ldexp(1.0L, -30)), twoTo24 + 2);
  expectOverflow([](Wide step) { return storeSum(FLT_MAX, step); }, FLT_MAX);
}

struct IntegerCase {
  Wide value;
  long expected;
};

TEST(ToInteger, RoundsToNearestWithTiesToEven) {
  const IntegerCase cases[] = {{22.5L, 22},   {23.5L, 24},   {22.4L, 22}, {22.6L, 23},
                               {-22.5L, -22}, {-23.5L, -24}, {0.5L, 0},   {-0.5L, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(toInt16(c.value), c.expected) << c.value;
    EXPECT_EQ(toFilePosition(c.value), c.expected) << c.value;
  }
}

TEST(ToInt16, FailsOutsideItsRange) {
  EXPECT_EQ(toInt16(32767.4L), 32767);
  EXPECT_EQ(toInt16(-32768.5L), -32768);  // the tie goes to the even bound
  // 32767.5 ties between 32767 and 32768, and the even one is already past the upper bound.
  expectOverflow(toInt16, 32767.5L);
  expectOverflow(toInt16, -32769.0L);
  expectOverflow(toInt16, 1e10L);
}

TEST(ToFilePosition, FailsOutsideItsRange) {
  EXPECT_EQ(toFilePosition(2147483647.0L), 2147483647);
  EXPECT_EQ(toFilePosition(-2147483648.5L), -2147483647 - 1);
  expectOverflow(toFilePosition, 2147483647.5L);
  expectOverflow(toFilePosition, -2147483649.0L);
}

// -1 + 65536 = 65535 and -32768 + 65536 = 32768, so rounded values from -32768 to 65535 are
// accepted. 65535.5 ties to 65536 and fails.
TEST(ToCellOffset, NegativeOffsetsStandForTheirValuePlus65536) {
  EXPECT_EQ(toCellOffset(169.0L), 169);
  EXPECT_EQ(toCellOffset(65535.0L), 65535);
  EXPECT_EQ(toCellOffset(-1.0L), 65535);
  EXPECT_EQ(toCellOffset(-32768.0L), 32768);
  EXPECT_EQ(toCellOffset(168.5L), 168);
  EXPECT_EQ(toCellOffset(169.5L), 170);
  expectOverflow(toCellOffset, 65535.5L);
  expectOverflow(toCellOffset, -32769.0L);
}

TEST(RunErrorMessage, NamesTheCodeOrSaysUnprintable) {
  EXPECT_STREQ(RunError(ErrorCode::IllegalFunctionCall).what(), "Illegal function call");
  EXPECT_STREQ(RunError(ErrorCode::Overflow).what(), "Overflow");
  EXPECT_STREQ(RunError(ErrorCode::DiskFull).what(), "Disk full");
  EXPECT_STREQ(RunError(ErrorCode::PathFileAccessError).what(), "Path/File access error");
  EXPECT_STREQ(messageForCode(72), "Disk-media error");
  EXPECT_STREQ(messageForCode(0), "Unprintable error");
  EXPECT_STREQ(RunError(ErrorCode::OutOfMemory).what(), "Out of memory");
  EXPECT_STREQ(messageForCode(8), "Unprintable error");
  // A number without a message keeps its value in code(); only the text falls back.
  EXPECT_EQ(RunError(99, __FILE__, __LINE__).code(), 99);
  EXPECT_STREQ(RunError(99, __FILE__, __LINE__).what(), "Unprintable error");
}

// Both functions use the same code, so only the place of construction can tell their errors apart.
RunError raisedAtTheFirstSite() { return RunError(ErrorCode::DiskFull); }
RunError raisedAtTheSecondSite() { return RunError(ErrorCode::DiskFull); }

TEST(RunErrorCallSite, TellsPlacesApartAndKeepsOnePlaceTheSame) {
  EXPECT_NE(raisedAtTheFirstSite().callSite(), raisedAtTheSecondSite().callSite());
  EXPECT_EQ(raisedAtTheFirstSite().callSite(), raisedAtTheFirstSite().callSite());
}

}  // namespace
