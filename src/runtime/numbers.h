#pragma once

#include <cstdint>

// Every number of the program is a single-precision real. The terms of an expression are
// worked out in `Wide` (a 64-bit significand) and rounded when stored.
using Real = float;
using Wide = long double;

// Rounds a worked-out value to single precision, to nearest with ties to even; a value
// beyond the single range fails with "Overflow".
Real storeReal(Wide value);
// A real moved by a step, the sum worked out in Wide and rounded once when stored.
Real storeSum(Real value, Wide step);

// Real-to-integer conversions: round to nearest, ties to even; "Overflow" outside the range.
std::int16_t toInt16(Wide value);         // rows, columns, tab columns, indexes
std::int32_t toFilePosition(Wide value);  // 1-based file positions
std::uint16_t toCellOffset(Wide value);   // -32768..65535, a negative v standing for v + 65536
