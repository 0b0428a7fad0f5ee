// The language the command line speaks: Russian under a Russian locale,
// English otherwise. The choice is made from the locale's variables as they
// are set, so it holds whether or not that locale is installed.
#pragma once

#include <optional>
#include <string_view>

#include "text/language.h"

namespace zorvik::cli {

using zorvik::Language;

// The variables of the environment that choose the language.
struct LocaleVariables {
  std::string_view lcAll{};
  std::string_view lcMessages{};
  std::string_view lang{};
  std::string_view language{};  // LANGUAGE: "ru:en", a list by priority
};

// The locale is the first of LC_ALL, LC_MESSAGES and LANG that is set and
// not empty, as for the C library. Unless it is the C locale ("C", "C.UTF-8",
// "POSIX"), the first entry of LANGUAGE that names a language we speak
// decides, as it does for gettext; otherwise the locale does: Russian when
// it begins with "ru", English else. Nothing when no locale is set.
std::optional<Language> LanguageOfLocale(const LocaleVariables& variables);

// The user's display language where the locale's variables say nothing
// (Windows, where they are usually unset); English elsewhere.
Language SystemLanguage();

// This process's: its locale's variables, else the system's language.
Language LanguageOfEnvironment();

}  // namespace zorvik::cli
