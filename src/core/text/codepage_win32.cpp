// 8-bit text and UTF-8 through the system's code-page tables, by way of
// UTF-16.
#include <windows.h>

#include <cctype>
#include <stdexcept>

#include "text/codepage.h"

namespace zorvik {

namespace {

UINT g_ansiCodePage = CP_ACP;

int Length(std::string_view text) { return static_cast<int>(text.size()); }

// Strict: 0 when any byte of `bytes` is not a valid character of `codePage`.
int DecodeStrict(UINT codePage, std::string_view bytes, wchar_t* out, int outSize) {
  return MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), Length(bytes), out,
                             outSize);
}

// To UTF-16; a byte that starts no valid character becomes "?". The common
// case, all of it valid, takes one call; otherwise it goes character by
// character, trying the shortest sequence that decodes.
std::wstring Decode(UINT codePage, std::string_view bytes) {
  if (bytes.empty()) return {};
  if (int size = DecodeStrict(codePage, bytes, nullptr, 0); size > 0) {
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    DecodeStrict(codePage, bytes, wide.data(), size);
    return wide;
  }
  CPINFO info{};
  const std::size_t longest =
      GetCPInfo(codePage, &info) && info.MaxCharSize > 0 ? info.MaxCharSize : 4;
  std::wstring wide;
  std::size_t at = 0;
  while (at < bytes.size()) {
    std::size_t taken = 0;
    for (std::size_t n = 1; n <= longest && at + n <= bytes.size(); ++n) {
      wchar_t unit[2];
      const int size = DecodeStrict(codePage, bytes.substr(at, n), unit, 2);
      if (size > 0) {
        wide.append(unit, static_cast<std::size_t>(size));
        taken = n;
        break;
      }
    }
    if (taken == 0) {
      wide.push_back(L'?');
      taken = 1;
    }
    at += taken;
  }
  return wide;
}

// A character beyond 16 bits as one "?": no 8-bit code page holds one, and
// the system would give a "?" for each half of its surrogate pair.
std::wstring WithoutSurrogatePairs(std::wstring wide) {
  std::size_t out = 0;
  for (std::size_t at = 0; at < wide.size(); ++at, ++out) {
    const bool pair =
        IS_HIGH_SURROGATE(wide[at]) && at + 1 < wide.size() && IS_LOW_SURROGATE(wide[at + 1]);
    wide[out] = pair ? L'?' : wide[at];
    if (pair) ++at;
  }
  wide.resize(out);
  return wide;
}

// From UTF-16; a character the code page lacks becomes "?", with no
// look-alike substitutes ("é" does not turn into "e").
std::string Encode(UINT codePage, std::wstring wide) {
  if (wide.empty()) return {};
  const bool utf8 = codePage == CP_UTF8;
  if (!utf8) wide = WithoutSurrogatePairs(std::move(wide));
  const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
  const char* fallback = utf8 ? nullptr : "?";
  const int wideLength = static_cast<int>(wide.size());
  const int size =
      WideCharToMultiByte(codePage, flags, wide.data(), wideLength, nullptr, 0, fallback, nullptr);
  if (size <= 0) return std::string(wide.size(), '?');
  std::string bytes(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(codePage, flags, wide.data(), wideLength, bytes.data(), size, fallback,
                      nullptr);
  return bytes;
}

// "CP1251", "windows-1251", "1251", "UTF-8": the number Windows knows it by.
UINT CodePageNamed(const std::string& charset) {
  std::string name;
  for (char c : charset)
    name.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  if (name == "UTF-8" || name == "UTF8") return CP_UTF8;
  for (std::string_view prefix : {"WINDOWS-", "CP"}) {
    if (name.starts_with(prefix)) {
      name.erase(0, prefix.size());
      break;
    }
  }
  if (name.empty() || name.size() > 5 ||
      name.find_first_not_of("0123456789") != std::string::npos) {
    throw std::invalid_argument("unknown code page: " + charset);
  }
  const auto number = static_cast<UINT>(std::stoul(name));
  if (!IsValidCodePage(number)) throw std::invalid_argument("unknown code page: " + charset);
  return number;
}

}  // namespace

std::string AnsiToUtf8(std::string_view ansi) {
  return Encode(CP_UTF8, Decode(g_ansiCodePage, ansi));
}

std::string Utf8ToAnsi(std::string_view utf8) {
  return Encode(g_ansiCodePage, Decode(CP_UTF8, utf8));
}

std::string ProgramTextToCodePage(std::string_view text) { return Utf8ToAnsi(text); }

// What goes there and back unchanged: a character the code page lacks comes
// back as "?", and so does a byte that is no UTF-8.
bool CodePageHolds(std::string_view text) { return AnsiToUtf8(Utf8ToAnsi(text)) == text; }

void SetAnsiCodePageForTesting(const std::string& charset) {
  g_ansiCodePage = charset.empty() ? CP_ACP : CodePageNamed(charset);
}

}  // namespace zorvik
