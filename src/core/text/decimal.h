// The one decimal rule of every number Zorvik reads from a phone or from its
// settings: white space passed over, one optional sign, digits up to the first
// non-digit, no digits give 0. The value wraps modulo 2^32, so "4294967295"
// and "-1" are the same 32-bit pattern.
#pragma once

#include <cstdint>
#include <string_view>

namespace zorvik {

std::int32_t ParseDecimal(std::string_view text);

}  // namespace zorvik
