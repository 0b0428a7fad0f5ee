// The languages Zorvik speaks: the window always Russian, the command line
// the locale's.
#pragma once

namespace zorvik {

enum class Language { kEnglish, kRussian };

// Every language, in the order above; a table of texts in every language
// (text/text_table.h) has a column for each.
inline constexpr Language kEveryLanguage[] = {Language::kEnglish, Language::kRussian};

// The language the program speaks to its person, for the texts that come
// from deep inside the core (a port's reason for not opening, the system's
// own messages), where no caller hands one down. Russian, the window's,
// until a front end says otherwise; the command line sets it from the
// locale before it does anything else. Safe from any thread.
Language LanguageInUse();
void SetLanguageInUse(Language language);

}  // namespace zorvik
