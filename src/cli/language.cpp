#include "language.h"

#include <cstdlib>

namespace zorvik::cli {
namespace {

std::string_view Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string_view(value) : std::string_view();
}

}  // namespace

std::optional<Language> LanguageOfLocale(std::string_view lcAll, std::string_view lcMessages,
                                         std::string_view lang) {
  for (std::string_view value : {lcAll, lcMessages, lang}) {
    if (value.empty()) continue;
    return value.starts_with("ru") ? Language::kRussian : Language::kEnglish;
  }
  return std::nullopt;
}

Language LanguageOfEnvironment() {
  return LanguageOfLocale(Variable("LC_ALL"), Variable("LC_MESSAGES"), Variable("LANG"))
      .value_or(SystemLanguage());
}

}  // namespace zorvik::cli
