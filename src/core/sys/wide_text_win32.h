// Windows' UTF-16 text and the UTF-8 that the rest of the program speaks:
// every path and text crosses here on its way to or from a system call.
#pragma once

#include <string>
#include <string_view>

namespace zorvik {

// What is not well formed (broken UTF-8, a lone surrogate) becomes U+FFFD,
// so that a name is never cut short at a bad character.
std::string WideToUtf8(std::wstring_view wide);
std::wstring Utf8ToWide(std::string_view utf8);

}  // namespace zorvik
