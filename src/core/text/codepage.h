// 8-bit text in the system's code page and UTF-8. Names on the phone are
// UTF-8 on the wire and 8-bit text on screen and in the settings.
//
// The code page is the system's: Windows' ANSI code page, the locale's
// character set elsewhere (UTF-8 today, where both conversions copy).
#pragma once

#include <string>
#include <string_view>

namespace zorvik {

// Characters the other side can't hold become "?".
std::string AnsiToUtf8(std::string_view ansi);
std::string Utf8ToAnsi(std::string_view utf8);

// The program's own text as the code page's 8-bit text: a name on the phone
// typed on the command line or kept in the settings. The program's text is
// UTF-8 on Windows, as every text and path inside the program is there;
// elsewhere it is the locale's bytes, which are the code page's already. A
// character the code page lacks becomes "?"; CodePageHolds says beforehand
// whether there is one.
std::string ProgramTextToCodePage(std::string_view text);
bool CodePageHolds(std::string_view text);

// Pins the 8-bit code page (an iconv name such as "CP1251"); an empty name
// goes back to the system's. For tests, which prove the Cyrillic cases.
void SetAnsiCodePageForTesting(const std::string& charset);

}  // namespace zorvik
