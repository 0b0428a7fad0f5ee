/*
 * Reads decimal numbers by a lenient and a strict rule. ParseDecimal takes what digits it finds
 * and gives 0 for none; HasDecimalDigits walks the same blanks and sign, so it tells that 0 from a
 * written one. ParseWholeNumber leaves the digits to from_chars and refuses whatever is not
 * entirely a number in range.
 */
#include "text/decimal.h"

#include <charconv>

namespace zorvik {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Where the number's sign or first digit stands, behind the white space.
std::size_t NumberStart(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  return i;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::int32_t ParseDecimal(std::string_view text) {
  std::size_t i = NumberStart(text);
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  // Unsigned arithmetic wraps by definition, which is exactly the rule.
  std::uint32_t value = 0;
  // Overflow drops the high bits: "4294967297" ends as 1.
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    value = value * 10u + static_cast<std::uint32_t>(text[i] - '0');
  }
  // For "-1" this gives 4294967295, which the cast turns into -1.
  if (negative) value = 0u - value;
  return static_cast<std::int32_t>(value);
}

bool HasDecimalDigits(std::string_view text) {
  std::size_t at = NumberStart(text);
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  return at < text.size() && IsDigit(text[at]);
}

std::optional<std::int64_t> ParseWholeNumber(std::string_view text, std::int64_t min,
                                             std::int64_t max) {
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, error] = std::from_chars(text.data(), end, value);
  // from_chars skips no blanks and takes no "+"; "5s" parses as 5 but leaves ptr at the "s", short
  // of end.
  if (text.empty() || error != std::errc{} || ptr != end || value < min || value > max) {
    return std::nullopt;
  }
  return value;
}

}  // namespace zorvik
