// The language the command line speaks: Russian under a Russian locale,
// English otherwise. The choice is made from the locale's variables as they
// are set, so it holds whether or not that locale is installed.
#pragma once

#include <optional>
#include <string_view>

#include "text/language.h"

namespace zorvik::cli {

using zorvik::Language;

// The first of LC_ALL, LC_MESSAGES and LANG that is set and not empty
// decides, as it does for the C library: Russian when it begins with "ru",
// English otherwise. Nothing when none is set.
std::optional<Language> LanguageOfLocale(std::string_view lcAll, std::string_view lcMessages,
                                         std::string_view lang);

// The user's display language where the locale's variables say nothing
// (Windows, where they are usually unset); English elsewhere.
Language SystemLanguage();

// This process's: its locale's variables, else the system's language.
Language LanguageOfEnvironment();

}  // namespace zorvik::cli
