// Windows' UTF-16 text as the UTF-8 that the rest of the program speaks.
#pragma once

#include <windows.h>

#include <string>

namespace zorvik {

// `length` characters of `wide`, or up to its zero when `length` is -1.
inline std::string WideToUtf8(const wchar_t* wide, int length = -1) {
  if (length == -1) length = static_cast<int>(wcslen(wide));
  if (length <= 0) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide, length, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return {};
  std::string text(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, length, text.data(), size, nullptr, nullptr);
  return text;
}

}  // namespace zorvik
