// The system's own text for a Win32 error code, in UTF-8.
#pragma once

#include <windows.h>

#include <string>

namespace zorvik {

// "The system cannot find the file specified." for ERROR_FILE_NOT_FOUND; the
// bare number when the system has no text for it.
inline std::string Win32ErrorText(DWORD code) {
  wchar_t wide[512];
  DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                           code, 0, wide, DWORD{sizeof wide / sizeof wide[0]}, nullptr);
  while (n > 0 && (wide[n - 1] == L'\r' || wide[n - 1] == L'\n' || wide[n - 1] == L' ')) --n;
  if (n == 0) return "Windows error " + std::to_string(code);
  const int wideLength = static_cast<int>(n);
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide, wideLength, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, wideLength, text.data(), size, nullptr, nullptr);
  return text;
}

}  // namespace zorvik
