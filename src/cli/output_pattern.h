// The names of a series: `-o shots/menu-%03d.png` with one printf-style
// number field, counted from 1. Read here by our own rules and never handed
// to printf, so that a name can hold nothing but the one number.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zorvik::cli {

// A field is "%d", "%Nd" or "%0Nd" with a width N of 1 or 2 digits; "%%" is
// a "%". How many fields `pattern` holds, or -1 when a "%" is neither.
int NumberFieldCount(std::string_view pattern);

// The pattern with each field written as `number` and each "%%" as "%";
// only for a pattern whose NumberFieldCount is not -1.
std::string ExpandPattern(std::string_view pattern, std::int64_t number);

// The name of picture `number` of a series: the pattern expanded when it has
// exactly one field; a name without one stands as it is (a single capture).
std::string SeriesName(const std::string& name, std::int64_t number);

}  // namespace zorvik::cli
