/*
 * Scans a pattern for "%" and treats each one as an escaped "%%", a number field or neither.
 * Counting and expanding both take fields from the same parser, so they agree on what a field is
 * and how many characters it covers. SeriesName counts first and expands only a name with exactly
 * one field.
 */
#include "output_pattern.h"

#include <cctype>
#include <optional>

namespace zorvik::cli {
namespace {

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

struct Field {
  std::size_t length = 0;  // from the "%" to the "d"
  bool zeros = false;
  int width = 0;
};

// The field that starts at `at` (a "%"), or nothing when it is none.
std::optional<Field> FieldAt(std::string_view text, std::size_t at) {
  // For "%03d" this gives zeros, width 3 and length 4. At most two width digits are read, so
  // "%123d" stops at the "3", which is not a "d", and is no field.
  Field field;
  std::size_t i = at + 1;
  if (i < text.size() && text[i] == '0') {
    field.zeros = true;
    ++i;
  }
  const std::size_t digits = i;
  while (i < text.size() && IsDigit(text[i]) && i - digits < 2) {
    field.width = field.width * 10 + (text[i] - '0');
    ++i;
  }
  if (field.zeros && i == digits) return std::nullopt;  // "%0d"
  if (i >= text.size() || text[i] != 'd') return std::nullopt;
  field.length = i + 1 - at;
  return field;
}

std::string Written(std::int64_t number, const Field& field) {
  std::string digits = std::to_string(number);
  const std::size_t width = static_cast<std::size_t>(field.width);
  // The width is a minimum: with "%03d", 7 becomes "007" and 1234 stays "1234".
  if (digits.size() < width) digits.insert(0, width - digits.size(), field.zeros ? '0' : ' ');
  return digits;
}

}  // namespace

int NumberFieldCount(std::string_view pattern) {
  int fields = 0;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%') continue;
    // Tested before FieldAt, so that the second "%" of a pair can't start a field: "%%d" holds
    // none.
    if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
      ++i;
      continue;
    }
    const std::optional<Field> field = FieldAt(pattern, i);
    if (!field) return -1;
    ++fields;
    // Stops on the field's "d", because the loop's own ++i takes the last step.
    i += field->length - 1;
  }
  return fields;
}

std::string ExpandPattern(std::string_view pattern, std::int64_t number) {
  std::string name;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%') {
      name.push_back(pattern[i]);
    } else if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
      name.push_back('%');
      ++i;
    } else if (const std::optional<Field> field = FieldAt(pattern, i)) {
      name += Written(number, *field);
      i += field->length - 1;
    } else {
      name.push_back('%');
    }
  }
  return name;
}

std::string SeriesName(const std::string& name, std::int64_t number) {
  // Any other count, -1 included, returns the name untouched, so "50%%.png" keeps both its percent
  // signs.
  return NumberFieldCount(name) == 1 ? ExpandPattern(name, number) : name;
}

}  // namespace zorvik::cli
