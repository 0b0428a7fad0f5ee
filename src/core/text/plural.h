// Which form of a counted word goes with a number, by each language's own
// rule: "1 byte", "2 bytes"; "1 байт", "3 байта", "5 байт", "11 байт", "21 байт".
// A text that counts gives each language all of that language's forms
// (text::Counted in text/text_table.h), in the order its rule numbers them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "text/language.h"

namespace zorvik::text {

namespace plural {

// English: 1 is one (0), every other number many (1).
constexpr std::size_t English(std::uint64_t count) { return count == 1 ? 0 : 1; }

// Russian: one (0) for 1, 21, 31 ...; few (1) for 2-4, 22-24 ...; many (2)
// for the rest, 11 to 14 (and 111 to 114 ...) among them.
constexpr std::size_t Russian(std::uint64_t count) {
  const std::uint64_t ones = count % 10;
  const std::uint64_t tens = count % 100;
  if (tens >= 11 && tens <= 14) return 2;
  if (ones == 1) return 0;
  return ones >= 2 && ones <= 4 ? 1 : 2;
}

struct Rule {
  Language language;
  std::size_t forms;
  std::size_t (*formOf)(std::uint64_t count);
};

// A row a language, in the order of Language.
inline constexpr Rule kRules[] = {
    {Language::kEnglish, 2, English},
    {Language::kRussian, 3, Russian},
};

}  // namespace plural

// The most forms any language has.
inline constexpr std::size_t kMostPluralForms = 3;

namespace plural {

constexpr bool OneRuleALanguage() {
  if (std::size(kRules) != std::size(kEveryLanguage)) return false;
  for (std::size_t i = 0; i < std::size(kRules); ++i) {
    const Language language = Language(i);
    if (kRules[i].language != language || kEveryLanguage[i] != language) return false;
    if (kRules[i].forms > kMostPluralForms) return false;
  }
  return true;
}
static_assert(OneRuleALanguage(), "plural::kRules: one rule a language, in the order of Language");

}  // namespace plural

// How many forms a counted word has in `language`.
constexpr std::size_t PluralForms(Language language) {
  return plural::kRules[std::size_t(language)].forms;
}

// The form (from 0) that goes with `count` in `language`.
constexpr std::size_t PluralFormOf(std::uint64_t count, Language language) {
  return plural::kRules[std::size_t(language)].formOf(count);
}

}  // namespace zorvik::text
