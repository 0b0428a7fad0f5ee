/*
 * Chooses the language from the locale variables, with the system's as the fallback.
 * LanguageOfEnvironment gathers the variables; LanguageOfLocale decides from its arguments alone,
 * without reading the environment.
 */
#include "language.h"

#include <cstdlib>

namespace zorvik::cli {
namespace {

// The code a locale or a LANGUAGE entry begins with for each language we
// speak: "ru_RU.UTF-8", "ru".
constexpr struct {
  std::string_view code;
  Language language;
} kCodes[] = {
    {"en", Language::kEnglish},
    {"ru", Language::kRussian},
};

// Matches by prefix and case, so "ru_RU.UTF-8" gives Russian and an empty name gives nothing.
std::optional<Language> Spoken(std::string_view name) {
  for (const auto& code : kCodes) {
    if (name.starts_with(code.code)) return code.language;
  }
  return std::nullopt;
}

// The C library's own locale, whose output no translation may change.
bool IsCLocale(std::string_view locale) {
  return locale == "C" || locale == "POSIX" || locale.starts_with("C.");
}

std::optional<Language> FirstSpokenOf(std::string_view list) {
  while (!list.empty()) {
    const std::size_t colon = list.find(':');
    if (const std::optional<Language> language = Spoken(list.substr(0, colon))) return language;
    // For "de:ru" this drops "de:" and leaves "ru". The last entry has no colon, and npos + 1
    // would wrap to 0, remove nothing and loop forever.
    list.remove_prefix(colon == std::string_view::npos ? list.size() : colon + 1);
  }
  return std::nullopt;
}

std::string_view Variable(const char* name) {
  const char* value = std::getenv(name);
  // Unset reads as empty, which LanguageOfLocale skips.
  return value != nullptr ? std::string_view(value) : std::string_view();
}

}  // namespace

std::optional<Language> LanguageOfLocale(const LocaleVariables& variables) {
  for (std::string_view locale : {variables.lcAll, variables.lcMessages, variables.lang}) {
    if (locale.empty()) continue;
    if (IsCLocale(locale)) return Language::kEnglish;
    // With lang "de_DE" and language "de:ru" the result is Russian; with language empty it is
    // English.
    return FirstSpokenOf(variables.language).value_or(Spoken(locale).value_or(Language::kEnglish));
  }
  return std::nullopt;
}

Language LanguageOfEnvironment() {
  return LanguageOfLocale(
             {Variable("LC_ALL"), Variable("LC_MESSAGES"), Variable("LANG"), Variable("LANGUAGE")})
      .value_or(SystemLanguage());
}

}  // namespace zorvik::cli
