// The folder is listed with FindFirstFileW and every name is matched by our
// own rule: the system's search also matches the short 8.3 names, so that
// "*.raw" would take "shot.rawx" as well.
#include <windows.h>

#include <algorithm>
#include <memory>
#include <utility>

#include "sys/wide_text_win32.h"
#include "wildcard.h"

namespace zorvik::cli {
namespace {

// The folder part of `argument` as it was typed, with its separator ("" for
// a bare name; "C:" for a name on a drive's current folder).
std::size_t FileNameStart(std::string_view argument) {
  const std::size_t separator = argument.find_last_of("\\/:");
  return separator == std::string_view::npos ? 0 : separator + 1;
}

bool HasWildcard(std::string_view text) { return text.find_first_of("*?") != std::string::npos; }

// The system's own letter case, so that "ФОТО*.RAW" takes "фото1.raw".
std::wstring Folded(std::wstring text) {
  if (!text.empty()) CharUpperBuffW(text.data(), static_cast<DWORD>(text.size()));
  return text;
}

struct FindCloser {
  void operator()(HANDLE find) const { FindClose(find); }
};

// The files (not folders) in `folder` whose names match `pattern`, folded.
std::vector<std::pair<std::wstring, std::wstring>> Matching(const std::string& folder,
                                                            const std::wstring& pattern) {
  std::vector<std::pair<std::wstring, std::wstring>> found;  // folded name, name
  WIN32_FIND_DATAW entry{};
  const std::wstring everything = Utf8ToWide(folder) + L"*";
  const HANDLE first = FindFirstFileW(everything.c_str(), &entry);
  if (first == INVALID_HANDLE_VALUE) return found;
  const std::unique_ptr<void, FindCloser> find(first);
  do {
    if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) continue;
    std::wstring folded = Folded(entry.cFileName);
    if (WildcardMatches(pattern, folded)) found.emplace_back(std::move(folded), entry.cFileName);
  } while (FindNextFileW(find.get(), &entry));
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace

std::vector<std::string> ExpandWildcards(const std::vector<std::string>& arguments) {
  std::vector<std::string> expanded;
  for (const std::string& argument : arguments) {
    const std::size_t start = FileNameStart(argument);
    const std::string folder = argument.substr(0, start);
    const std::string name = argument.substr(start);
    if (!HasWildcard(name) || HasWildcard(folder)) {
      expanded.push_back(argument);
      continue;
    }
    const auto found = Matching(folder, Folded(Utf8ToWide(name)));
    if (found.empty()) expanded.push_back(argument);
    for (const auto& file : found) expanded.push_back(folder + WideToUtf8(file.second));
  }
  return expanded;
}

}  // namespace zorvik::cli
