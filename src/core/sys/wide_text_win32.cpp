/*
 * Converts between UTF-16 and UTF-8 in two passes: the first call, given no buffer, returns the
 * size needed, and the second fills a string of exactly that size.
 */
#include "sys/wide_text_win32.h"

#include <windows.h>

#include <climits>

namespace zorvik {
namespace {

// The conversions count in int; no text of ours comes near that.
int Length(std::size_t size) { return size > INT_MAX ? INT_MAX : static_cast<int>(size); }

}  // namespace

std::string WideToUtf8(std::wstring_view wide) {
  // The system call treats a length of 0 as an error, so empty text is answered here.
  if (wide.empty()) return {};
  const int length = Length(wide.size());
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
  // A failed conversion gives an empty string, which the caller can't tell from empty input.
  if (size <= 0) return {};
  std::string text(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, text.data(), size, nullptr, nullptr);
  return text;
}

std::wstring Utf8ToWide(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int length = Length(utf8.size());
  const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, nullptr, 0);
  if (size <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, wide.data(), size);
  return wide;
}

}  // namespace zorvik
