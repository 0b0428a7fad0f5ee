// The languages Zorvik speaks: the window always Russian, the command line
// the locale's.
#pragma once

namespace zorvik {

enum class Language { kEnglish, kRussian };

// Every language, in the order above; a table of texts in every language
// (text/text_table.h) has a column for each.
inline constexpr Language kEveryLanguage[] = {Language::kEnglish, Language::kRussian};

}  // namespace zorvik
