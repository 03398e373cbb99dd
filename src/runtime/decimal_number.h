#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// A whole number written in outside input (a listing's tile or byte, an option's value): ASCII
// decimal digits only, leading zeros allowed, nothing else: no sign, no blank, no base prefix,
// no exponent, no point. Kept apart from runtime/numbers, the editor's single-precision
// arithmetic: these are counts and indexes, read exactly and never rounded.
//
// The number `text` is, or none when it is not one. A number too large for 64 bits reads as the
// largest uint64_t, so that it is told as outside the caller's range rather than as no number.
std::optional<std::uint64_t> decimalNumber(std::string_view text);
