/*
 * Turns a single-precision number into its printed text. numberToText writes the sign character,
 * has the magnitude rounded to at most seven digits, and picks the plain or the exponent layout
 * from the places of the first and last digit kept. The helpers append to one NumberText, whose 16
 * characters are filled without a bounds check, so the digit limits here also keep the text inside
 * its buffer.
 */
#include <charconv>
#include <cmath>
#include <string_view>

#include "console/number_text.h"

namespace {

constexpr int kKeptDigits = 7;
constexpr int kExpansionDigits = 16;
constexpr int kLongestPlainLead = 6;  // a first digit at 10^6 still prints without an exponent
constexpr int kMostTrailingPlace = -7;

// A magnitude rounded to the kept digits: digits[0] stands at 10^leadPlace, the last one is
// not zero.
struct RoundedDigits {
  char digits[kKeptDigits];
  int count;
  int leadPlace;
};

// Takes what follows the "e", sign included: "-03" gives -3. to_chars writes a sign for positive
// exponents too, so the first character is never a digit.
int parseExponent(std::string_view text) {
  bool negative = text.front() == '-';
  int magnitude = 0;
  for (char c : text.substr(1)) magnitude = magnitude * 10 + (c - '0');
  return negative ? -magnitude : magnitude;
}

// Rounds the 16-digit expansion, not the exact value: the 8th digit decides, half up.
RoundedDigits roundToKeptDigits(Real magnitude) {
  // "d.ddddddddddddddde+XX": the first digit, the point, 15 digits, the exponent.
  char expansion[32];
  auto written = std::to_chars(expansion, expansion + sizeof expansion,
                               static_cast<double>(magnitude), std::chars_format::scientific,
                               kExpansionDigits - 1);
  std::string_view text(expansion, static_cast<std::size_t>(written.ptr - expansion));

  RoundedDigits rounded{};
  rounded.leadPlace = parseExponent(text.substr(text.find('e') + 1));
  rounded.digits[0] = text[0];
  for (int i = 1; i < kKeptDigits; ++i) rounded.digits[i] = text[i + 1];
  rounded.count = kKeptDigits;

  // Index 8 holds the eighth digit, as the point takes index 1. A carry runs left through nines:
  // 0.01 is stored as 9.99999977...E-3, so its seven nines turn to zeros and the result is a 1 at
  // 10^-2.
  if (text[kKeptDigits + 1] >= '5') {
    int i = kKeptDigits - 1;
    while (i >= 0 && rounded.digits[i] == '9') rounded.digits[i--] = '0';
    if (i >= 0) {
      ++rounded.digits[i];
    } else {
      rounded.digits[0] = '1';
      ++rounded.leadPlace;
    }
  }
  while (rounded.digits[rounded.count - 1] == '0') --rounded.count;
  return rounded;
}

void appendZeros(NumberText& text, int count) {
  for (int i = 0; i < count; ++i) text.append('0');
}

void appendDigits(NumberText& text, const RoundedDigits& rounded, int from, int to) {
  for (int i = from; i < to; ++i) text.append(rounded.digits[i]);
}

// Digits 25 led by 10^-2 give .025, 125 led by 10^1 give 12.5, and 12 led by 10^3 give 1200.
void appendPlain(NumberText& text, const RoundedDigits& rounded) {
  int beforePoint = rounded.leadPlace + 1;
  if (beforePoint <= 0) {
    text.append('.');
    appendZeros(text, -beforePoint);
    appendDigits(text, rounded, 0, rounded.count);
  } else if (beforePoint < rounded.count) {
    appendDigits(text, rounded, 0, beforePoint);
    text.append('.');
    appendDigits(text, rounded, beforePoint, rounded.count);
  } else {
    appendDigits(text, rounded, 0, rounded.count);
    appendZeros(text, beforePoint - rounded.count);
  }
}

void appendExponentForm(NumberText& text, const RoundedDigits& rounded) {
  appendDigits(text, rounded, 0, 1);
  if (rounded.count > 1) {
    text.append('.');
    appendDigits(text, rounded, 1, rounded.count);
  }
  text.append('E');
  text.append(rounded.leadPlace < 0 ? '-' : '+');
  int place = std::abs(rounded.leadPlace);
  text.append(static_cast<char>('0' + place / 10));
  text.append(static_cast<char>('0' + place % 10));
}

void appendWord(NumberText& text, std::string_view word) {
  for (char c : word) text.append(c);
}

}  // namespace

NumberText numberToText(Real value) {
  NumberText text;
  text.append(value < 0 ? '-' : ' ');
  if (value == 0) {
    text.append('0');
  } else if (!std::isfinite(value)) {
    // Overflow fails before a number is printed; this only keeps the text short.
    appendWord(text, std::isnan(value) ? "NAN" : "INF");
  } else {
    // Zero must be gone by now, since the trimming of trailing zeros stops only at another digit.
    RoundedDigits rounded = roundToKeptDigits(std::fabs(value));
    // 0.0000001 ends at 10^-7 and stays plain; 0.001234567 ends at 10^-9 and becomes 1.234567E-03.
    int lastPlace = rounded.leadPlace - rounded.count + 1;
    bool plain = rounded.leadPlace <= kLongestPlainLead && lastPlace >= kMostTrailingPlace;
    if (plain) {
      appendPlain(text, rounded);
    } else {
      appendExponentForm(text, rounded);
    }
  }
  return text;
}
