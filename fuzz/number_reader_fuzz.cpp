// readNumber on three kinds of line made from the same input.
//
// The input itself as a line: the reading is a finite single or a rejection with its own
// message, and neither the case of the letters nor blanks around the line change it.
//
// A decimal line built from the input (sign, digits, point, exponent letter E or D, blanks
// between any two parts, marker, stray text): its reading must agree with a slow reference
// that keeps the first 18 significant digits, hands them with the power of ten to strtold,
// and rounds the result to double and then to float (allowing for the last place of
// extended precision, below). So must a line of digits close to where rounding to single
// precision turns, also made from the input.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <span>
#include <string>
#include <string_view>

#include "console/number_reader.h"
#include "fuzz_check.h"

namespace {

bool sameReading(const NumberReading& a, const NumberReading& b) {
  return a.rejection == b.rejection &&
         std::bit_cast<std::uint32_t>(a.value) == std::bit_cast<std::uint32_t>(b.value);
}

std::string upperCase(std::string_view line) {
  std::string upper(line);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

void checkAnyLine(std::string_view line) {
  NumberReading reading = readNumber(line);
  switch (reading.rejection) {
    case Rejection::None:
      fuzzCheck(std::isfinite(reading.value), "an accepted number is finite");
      fuzzCheck(reading.message().empty(), "no message with a number");
      break;
    case Rejection::WithoutMessage:
      fuzzCheck(reading.message().empty(), "no message");
      break;
    case Rejection::Overflow:
      fuzzCheck(reading.message() == "Overflow", "Overflow");
      break;
    case Rejection::TypeMismatch:
      fuzzCheck(reading.message() == "Type mismatch", "Type mismatch");
      break;
  }
  fuzzCheck(sameReading(readNumber(upperCase(line)), reading), "letters count in either case");
  fuzzCheck(sameReading(readNumber(" " + std::string(line) + " "), reading),
            "blanks around the line do not count");
}

// The input's bytes one after the other, then zeros.
class ByteStream {
 public:
  explicit ByteStream(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::uint8_t next() { return at_ < bytes_.size() ? bytes_[at_++] : 0; }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

// A decimal line and what it is made of.
struct DecimalLine {
  std::string text;
  bool negative = false;
  std::string integerDigits;
  bool point = false;
  std::string fractionDigits;
  bool exponent = false;
  bool exponentNegative = false;
  std::string exponentDigits;
  char marker = 0;
  bool strayText = false;
};

class DecimalLineBuilder {
 public:
  explicit DecimalLineBuilder(std::span<const std::uint8_t> input) : bytes_(input) {}

  DecimalLine build() {
    std::uint8_t parts = bytes_.next();
    std::uint8_t ending = bytes_.next();
    gap();
    if (parts & 0x01) {
      line_.negative = parts & 0x02;
      append(line_.negative ? '-' : '+');
    }
    line_.integerDigits = digits(bytes_.next() % 24);
    if (parts & 0x04) {
      line_.point = true;
      append('.');
      line_.fractionDigits = digits(bytes_.next() % 24);
    }
    if (parts & 0x08) addExponent(parts);
    constexpr char kMarkers[] = {'!', '#', '%', '&'};
    if (ending & 0x04) {
      line_.marker = kMarkers[ending & 0x03];
      // "&" in front of everything begins a number in another base instead.
      bool nothingBefore = line_.text.find_first_not_of(' ') == std::string::npos;
      if (line_.marker == '&' && nothingBefore) line_.marker = '#';
      append(line_.marker);
    }
    if (ending & 0x08) {
      constexpr char kStray[] = {',', 'x', 'Q', '$'};
      line_.strayText = true;
      append(kStray[(ending >> 4) & 0x03]);
    }
    return line_;
  }

 private:
  void addExponent(std::uint8_t parts) {
    line_.exponent = true;
    char letter = parts & 0x40 ? 'D' : 'E';
    append(parts & 0x80 ? static_cast<char>(letter - 'A' + 'a') : letter);
    if (parts & 0x10) {
      line_.exponentNegative = parts & 0x20;
      append(line_.exponentNegative ? '-' : '+');
    }
    line_.exponentDigits = digits(bytes_.next() % 8);
  }

  std::string digits(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
      text += static_cast<char>('0' + bytes_.next() % 10);
      append(text.back());
    }
    return text;
  }

  // A part, then blanks as the next byte says: none most of the time.
  void append(char c) {
    line_.text += c;
    gap();
  }
  void gap() {
    std::uint8_t blanks = bytes_.next();
    if (blanks >= 0xF0) line_.text.append(blanks - 0xEF, ' ');
  }

  ByteStream bytes_;
  DecimalLine line_;
};

// The exponent's value, held far beyond any that leaves a finite, non-zero float.
long exponentValue(const DecimalLine& line) {
  long value = 0;
  for (char c : line.exponentDigits) value = std::min(value * 10 + (c - '0'), 1'000'000'000L);
  return line.exponentNegative ? -value : value;
}

// All the digits as one integer times a power of ten; of that integer, leading zeros go,
// the first 18 digits stay, and every digit dropped behind them raises the power. The value
// in extended precision, correctly rounded.
long double extendedValue(const DecimalLine& line) {
  std::string digits = line.integerDigits + line.fractionDigits;
  digits.erase(0, digits.find_first_not_of('0'));
  if (digits.empty()) return line.negative ? -0.0L : 0.0L;
  constexpr std::size_t kKept = 18;
  long power = exponentValue(line) - static_cast<long>(line.fractionDigits.size());
  if (digits.size() > kKept) {
    power += static_cast<long>(digits.size() - kKept);
    digits.resize(kKept);
  }
  std::string scientific = digits + "e" + std::to_string(power);
  long double value = std::strtold(scientific.c_str(), nullptr);
  return line.negative ? -value : value;
}

bool fitsMarker(const DecimalLine& line, double value) {
  bool whole = !(line.integerDigits.empty() && line.fractionDigits.empty()) && !line.point &&
               !line.exponent;
  switch (line.marker) {
    case '%':
      return whole && value >= -32768.0 && value <= 32767.0;
    case '&':
      return whole && value >= -2147483648.0 && value <= 2147483647.0;
    default:
      return true;
  }
}

NumberReading readingOf(const DecimalLine& line, long double extended) {
  auto value = static_cast<double>(extended);
  if (!fitsMarker(line, value)) return {0, Rejection::TypeMismatch};
  if (line.strayText) return {0, Rejection::WithoutMessage};
  auto single = static_cast<float>(value);
  if (std::isinf(single)) return {0, Rejection::Overflow};
  return {single, Rejection::None};
}

// Forming the value in extended precision may miss the correctly rounded one by a unit or
// two of its last place (a power of ten beyond 10^27 is not exact there). Where the value
// lies that close to a point halfway between two doubles, which double it becomes is open,
// so the readings of those neighbours count as well.
bool readsAsReference(const DecimalLine& line, const NumberReading& reading) {
  constexpr int kLastPlaceSlack = 2;
  long double exact = extendedValue(line);
  if (sameReading(reading, readingOf(line, exact))) return true;
  if (exact == 0) return false;
  long double below = exact;
  long double above = exact;
  for (int step = 0; step < kLastPlaceSlack; ++step) {
    below = std::nextafter(below, -HUGE_VALL);
    above = std::nextafter(above, HUGE_VALL);
    if (sameReading(reading, readingOf(line, below))) return true;
    if (sameReading(reading, readingOf(line, above))) return true;
  }
  return false;
}

// A line of the digits of the point halfway between a float and the next one up, cut off
// after 9 to 28 digits and perhaps rounded up there: just below, at or just above the
// point where rounding to single precision turns. The largest float's turns to Overflow.
DecimalLine nearMidpointLine(std::span<const std::uint8_t> input) {
  ByteStream bytes(input);
  std::uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) bits = bits << 8 | bytes.next();
  float low = std::bit_cast<float>(bits & 0x7FFFFFFFu);
  if (!std::isfinite(low)) low = std::numeric_limits<float>::max();
  bool normal = low >= std::numeric_limits<float>::min();
  double ulp = std::ldexp(1.0, normal ? std::ilogb(low) - 23 : -149);
  double midpoint = static_cast<double>(low) + ulp / 2;

  char expansion[160];  // "d.<110 digits>e-XX": every digit of the midpoint
  std::snprintf(expansion, sizeof expansion, "%.110e", midpoint);
  std::string_view text(expansion);
  int exponent = std::atoi(expansion + text.find('e') + 1);
  std::uint8_t shape = bytes.next();
  std::string digits = std::string(1, text[0]) + std::string(text.substr(2, 8 + shape % 20));
  if (shape & 0x80) {
    std::size_t at = digits.size();
    while (at > 0 && digits[at - 1] == '9') digits[--at] = '0';
    if (at == 0) {
      digits.insert(digits.begin(), '1');
      digits.pop_back();
      ++exponent;
    } else {
      ++digits[at - 1];
    }
  }

  DecimalLine line;
  line.negative = shape & 0x40;
  line.integerDigits = digits.substr(0, 1);
  line.point = true;
  line.fractionDigits = digits.substr(1);
  line.exponent = true;
  line.exponentNegative = exponent < 0;
  line.exponentDigits = std::to_string(std::abs(exponent));
  line.text = (line.negative ? "-" : "") + line.integerDigits + "." + line.fractionDigits + "E" +
              (line.exponentNegative ? "-" : "") + line.exponentDigits;
  return line;
}

void checkDecimalLine(const DecimalLine& line) {
  NumberReading reading = readNumber(line.text);
  if (readsAsReference(line, reading)) return;
  NumberReading expected = readingOf(line, extendedValue(line));
  std::fprintf(stderr, "line \"%s\": read %.9g (%d), reference %.9g (%d)\n", line.text.c_str(),
               static_cast<double>(reading.value), static_cast<int>(reading.rejection),
               static_cast<double>(expected.value), static_cast<int>(expected.rejection));
  fuzzCheck(false, "a decimal line reads as the reference does");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::span<const std::uint8_t> input(data, size);
  checkAnyLine({reinterpret_cast<const char*>(data), size});
  checkDecimalLine(DecimalLineBuilder(input).build());
  checkDecimalLine(nearMidpointLine(input));
  return 0;
}
