#include "wildcard.h"

namespace zorvik::cli {
namespace {

// "*" and "?" alone, with a "*" that takes as little as it can, growing it
// only when the rest can't match otherwise.
bool Matches(std::wstring_view pattern, std::wstring_view name) {
  std::size_t p = 0;
  std::size_t n = 0;
  std::size_t star = std::wstring_view::npos;  // the last "*" seen in the pattern
  std::size_t starName = 0;                    // where the name stood then
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == L'?' || pattern[p] == name[n])) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == L'*') {
      star = p++;
      starName = n;
    } else if (star != std::wstring_view::npos) {
      p = star + 1;
      n = ++starName;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == L'*') ++p;
  return p == pattern.size();
}

}  // namespace

bool WildcardMatches(std::wstring_view pattern, std::wstring_view name) {
  if (Matches(pattern, name)) return true;
  if (pattern.ends_with(L".*")) return Matches(pattern.substr(0, pattern.size() - 2), name);
  if (pattern.ends_with(L'.') && name.find(L'.') == std::wstring_view::npos) {
    return Matches(pattern.substr(0, pattern.size() - 1), name);
  }
  return false;
}

}  // namespace zorvik::cli
