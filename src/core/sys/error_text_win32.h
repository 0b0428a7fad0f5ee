// The system's own text for a Win32 error code, in UTF-8, in the language
// the program speaks (text/language.h) where the system has its messages in
// that language.
#pragma once

#include <windows.h>

#include <iterator>
#include <string>

#include "text/language.h"

namespace zorvik {

// The language of the system's messages for each language we speak, in the
// order of Language.
inline constexpr LANGID kMessageLanguages[] = {
    MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
    MAKELANGID(LANG_RUSSIAN, SUBLANG_RUSSIAN_RUSSIA),
};
static_assert(std::size(kMessageLanguages) == std::size(kEveryLanguage),
              "a language of the system's messages for each language we speak");

// "The system cannot find the file specified." for ERROR_FILE_NOT_FOUND; the
// bare number when the system has no text for it. A Windows without the
// messages of the language in use gives them in its own.
inline std::string Win32ErrorText(DWORD code) {
  wchar_t wide[512];
  const auto format = [&](DWORD language) {
    return FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
                          language, wide, DWORD{sizeof wide / sizeof wide[0]}, nullptr);
  };
  DWORD n = format(kMessageLanguages[static_cast<std::size_t>(LanguageInUse())]);
  if (n == 0) n = format(0);
  while (n > 0 && (wide[n - 1] == L'\r' || wide[n - 1] == L'\n' || wide[n - 1] == L' ')) --n;
  if (n == 0) return "Windows error " + std::to_string(code);
  const int wideLength = static_cast<int>(n);
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide, wideLength, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, wideLength, text.data(), size, nullptr, nullptr);
  return text;
}

}  // namespace zorvik
