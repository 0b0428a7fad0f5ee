// The one decimal rule of every number Zorvik reads from a phone or from its
// settings: white space passed over, one optional sign, digits up to the first
// non-digit, no digits give 0. The value wraps modulo 2^32, so "4294967295"
// and "-1" are the same 32-bit pattern.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace zorvik {

std::int32_t ParseDecimal(std::string_view text);

// Whether the decimal rule finds a digit in `text`: blanks, one sign, then at
// least one digit.
bool HasDecimalDigits(std::string_view text);

// The strict rule of what a person types as a count, a scale or a setting:
// digits only (a "-" in front for a negative one), nothing around them, and
// the value from `min` to `max`; nothing otherwise. "5s", " 5" and "1e3" are
// no number.
std::optional<std::int64_t> ParseWholeNumber(std::string_view text, std::int64_t min,
                                             std::int64_t max);

}  // namespace zorvik
