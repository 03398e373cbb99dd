#include "runtime/numbers.h"

#include <cmath>

#include "runtime/run_error.h"

namespace {

// The default floating-point environment rounds to nearest, ties to even; rint, unlike
// nearbyint, may flag inexactness, which nothing here looks at, and it is far cheaper.
Wide roundHalfEven(Wide value, Wide lowest, Wide highest) {
  Wide rounded = std::rint(value);
  if (!(rounded >= lowest && rounded <= highest)) throw RunError(ErrorCode::Overflow);
  return rounded;
}

// A whole value in range passes through double exactly; converting the long double itself
// switches the x87 control word twice, which stalls, and a key's highlight makes a dozen.
std::int32_t wholeToInt32(Wide whole) {
  return static_cast<std::int32_t>(static_cast<double>(whole));
}

}  // namespace

Real storeReal(Wide value) {
  Real stored = static_cast<Real>(value);
  if (std::isinf(stored) || std::isnan(stored)) throw RunError(ErrorCode::Overflow);
  return stored;
}

Real storeSum(Real value, Wide step) { return storeReal(static_cast<Wide>(value) + step); }

std::int16_t toInt16(Wide value) {
  return static_cast<std::int16_t>(wholeToInt32(roundHalfEven(value, -32768.0L, 32767.0L)));
}

std::int32_t toFilePosition(Wide value) {
  return wholeToInt32(roundHalfEven(value, -2147483648.0L, 2147483647.0L));
}

std::uint16_t toCellOffset(Wide value) {
  const std::int32_t offset = wholeToInt32(roundHalfEven(value, -32768.0L, 65535.0L));
  return static_cast<std::uint16_t>(offset < 0 ? offset + 65536 : offset);
}
