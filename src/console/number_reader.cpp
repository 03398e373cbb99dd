#include "console/number_reader.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr int kSignificantDigits = 18;
// Far beyond any exponent that leaves a finite, non-zero value; keeps the sums from wrapping.
constexpr long kExponentLimit = 100000;

char toUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

int digitValue(char c, int base) {
  char upper = toUpper(c);
  int value = -1;
  if (upper >= '0' && upper <= '9') value = upper - '0';
  if (upper >= 'A' && upper <= 'F') value = upper - 'A' + 10;
  return value < base ? value : -1;
}

// The reading position in the line; letters match in either case.
class LineScanner {
 public:
  explicit LineScanner(std::string_view line) : line_(line) {}

  bool atEnd() const { return at_ == line_.size(); }
  int digit(int base) const { return atEnd() ? -1 : digitValue(line_[at_], base); }
  void advance() { ++at_; }
  bool take(char wanted) {
    if (atEnd() || toUpper(line_[at_]) != wanted) return false;
    ++at_;
    return true;
  }
  void skipBlanks() {
    while (take(' ')) {
    }
  }
  // Takes a "+" or "-"; true for the minus.
  bool takeSign() {
    if (take('-')) return true;
    take('+');
    return false;
  }

 private:
  std::string_view line_;
  std::size_t at_ = 0;
};

struct ParsedNumber {
  double value = 0;
  bool hasDigit = false;
  bool hasPoint = false;
  bool hasExponent = false;
};

// The digits after "&", "&H" or "&O": a 32-bit two's-complement value, or a 16-bit one when
// it lies in 0..65535. No blanks inside.
ParsedNumber readBasedInteger(LineScanner& in) {
  int base = in.take('H') ? 16 : 8;
  if (base == 8) in.take('O');
  bool negative = in.takeSign();
  ParsedNumber number;
  std::uint32_t bits = 0;
  for (int digit = in.digit(base); digit >= 0; digit = in.digit(base)) {
    bits = bits * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(digit);
    number.hasDigit = true;
    in.advance();
  }
  if (negative) bits = 0u - bits;
  bool sixteenBits = bits <= 0xFFFFu;
  number.value = sixteenBits ? static_cast<std::int16_t>(bits) : static_cast<std::int32_t>(bits);
  return number;
}

// The digits of a decimal number: the first 18 significant ones make the mantissa, and the
// power of ten keeps the place of the point.
class DecimalDigits {
 public:
  void add(int digit, bool afterPoint) {
    if (significant_ == 0 && digit == 0) {
      if (afterPoint) --power_;
    } else if (significant_ < kSignificantDigits) {
      mantissa_ = mantissa_ * 10 + static_cast<std::uint64_t>(digit);
      ++significant_;
      if (afterPoint) --power_;
    } else if (!afterPoint) {
      ++power_;  // a dropped digit before the point still counts for the magnitude
    }
  }
  void scaleBy(long exponent) { power_ += exponent; }

  // Formed in extended precision, then rounded to double.
  double value() const {
    if (mantissa_ == 0) return 0;
    Wide scale = std::pow(10.0L, static_cast<Wide>(std::labs(power_)));
    Wide mantissa = static_cast<Wide>(mantissa_);
    return static_cast<double>(power_ >= 0 ? mantissa * scale : mantissa / scale);
  }

 private:
  std::uint64_t mantissa_ = 0;
  int significant_ = 0;
  long power_ = 0;
};

// Decimal digits with blanks between them; false when there was none.
bool readDigits(LineScanner& in, DecimalDigits& digits, bool afterPoint) {
  bool any = false;
  for (in.skipBlanks(); in.digit(10) >= 0; in.skipBlanks()) {
    digits.add(in.digit(10), afterPoint);
    in.advance();
    any = true;
  }
  return any;
}

long readExponent(LineScanner& in) {
  in.skipBlanks();
  bool negative = in.takeSign();
  long exponent = 0;
  for (in.skipBlanks(); in.digit(10) >= 0; in.skipBlanks()) {
    if (exponent < kExponentLimit) exponent = exponent * 10 + in.digit(10);
    in.advance();
  }
  return negative ? -exponent : exponent;
}

ParsedNumber readDecimal(LineScanner& in) {
  bool negative = in.takeSign();
  ParsedNumber number;
  DecimalDigits digits;
  number.hasDigit = readDigits(in, digits, false);
  if (in.take('.')) {
    number.hasPoint = true;
    number.hasDigit = readDigits(in, digits, true) || number.hasDigit;
  }
  if (in.take('E') || in.take('D')) {
    number.hasExponent = true;
    digits.scaleBy(readExponent(in));
  }
  in.skipBlanks();
  number.value = negative ? -digits.value() : digits.value();
  return number;
}

bool isWholeIn(const ParsedNumber& number, double lowest, double highest) {
  return number.hasDigit && !number.hasPoint && !number.hasExponent && number.value >= lowest &&
         number.value <= highest;
}

// Takes a type marker if one stands here; false when it does not fit the number.
bool takeFittingMarker(LineScanner& in, const ParsedNumber& number) {
  if (in.take('!') || in.take('#')) return true;
  if (in.take('%')) return isWholeIn(number, -32768.0, 32767.0);
  if (in.take('&')) return isWholeIn(number, -2147483648.0, 2147483647.0);
  return true;
}

NumberReading toSingle(double value) {
  auto single = static_cast<Real>(value);
  if (std::isinf(single)) return {0, Rejection::Overflow};
  return {single, Rejection::None};
}

}  // namespace

std::string_view NumberReading::message() const {
  switch (rejection) {
    case Rejection::Overflow:
      return "Overflow";
    case Rejection::TypeMismatch:
      return "Type mismatch";
    case Rejection::None:
    case Rejection::WithoutMessage:
      break;
  }
  return {};
}

NumberReading readNumber(std::string_view line) {
  LineScanner in(line);
  in.skipBlanks();
  ParsedNumber number = in.take('&') ? readBasedInteger(in) : readDecimal(in);
  if (!takeFittingMarker(in, number)) return {0, Rejection::TypeMismatch};
  in.skipBlanks();
  if (!in.atEnd()) return {0, Rejection::WithoutMessage};
  return toSingle(number.value);
}
