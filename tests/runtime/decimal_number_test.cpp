#include "runtime/decimal_number.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

namespace {

constexpr std::uint64_t kLargest = std::numeric_limits<std::uint64_t>::max();

TEST(DecimalNumber, ReadsPlainDigitsAndSaturatesPastSixtyFourBits) {
  const struct {
    std::string text;
    std::uint64_t value;
  } cases[] = {
      {"0", 0},
      {"7", 7},
      {"6143", 6143},
      {"0012", 12},
      {std::string(40, '0') + "255", 255},  // leading zeros do not count towards the size
      {"18446744073709551614", kLargest - 1},
      {"18446744073709551615", kLargest},
      {"18446744073709551616", kLargest},
      {"99999999999999999999999", kLargest},
  };
  for (const auto& c : cases) EXPECT_EQ(decimalNumber(c.text), c.value) << c.text;
}

TEST(DecimalNumber, RefusesAnythingButDigits) {
  const std::string refused[] = {
      "",
      "+5",
      "-1",
      "-0",
      "0x10",
      "0b1",
      "1e9",
      "1.0",
      "5.",
      "1,000",
      "1'000",
      " 5",
      "5 ",
      "\t5",
      "5\r",
      "5\n",
      "5a",
      "a5",
      std::string("5\0", 2),
      "\xEF\xBB\xBF"
      "5",                         // a byte-order mark before it
      "\xD9\xA3",                  // ARABIC-INDIC DIGIT THREE
      "\xEF\xBC\x95",              // FULLWIDTH DIGIT FIVE
      "99999999999999999999999x",  // too large, then not a digit
      "-99999999999999999999999",
  };
  for (const std::string& text : refused) {
    EXPECT_EQ(decimalNumber(text), std::nullopt) << testing::PrintToString(text);
  }
}

TEST(DecimalNumber, ReadsOnlyTheDigitsItIsGiven) {
  const std::string line = "12345";
  EXPECT_EQ(decimalNumber(std::string_view(line).substr(0, 2)), 12u);
  EXPECT_EQ(decimalNumber(std::string_view(line).substr(0, 0)), std::nullopt);
}

}  // namespace
