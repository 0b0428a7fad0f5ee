/*
 * Builds time-stamped picture names and writes under the first free one. The path passes through
 * NumberedName for each attempt, and the outcome of WriteNewFile decides whether to return, stop
 * or try the next number.
 */
#include "frame/picture_names.h"

#include <cstdio>

#include "sys/atomic_file.h"

namespace zorvik {

std::string DefaultImageName(const std::tm& t) {
  char name[64];
  // tm counts years from 1900 and months from 0: 124 and 0 print as 202401.
  std::snprintf(name, sizeof name, "screenshot-%04d%02d%02d-%02d%02d%02d.png", t.tm_year + 1900,
                t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
  return name;
}

std::string DefaultImageNameNow() {
  const std::time_t now = std::time(nullptr);
  // The one thread of each program is the only user of localtime's buffer.
  const std::tm* local = std::localtime(&now);
  return local ? DefaultImageName(*local) : std::string("screenshot.png");
}

std::string NumberedName(const std::string& path, int number) {
  if (number <= 1) return path;
  const std::size_t slash = path.find_last_of("/\\");
  const std::size_t fileStart = slash == std::string::npos ? 0 : slash + 1;
  std::size_t dot = path.rfind('.');
  // Without an extension the number goes at the very end: "a.b/shot" and 3 give "a.b/shot-3",
  // ".png" and 2 give ".png-2".
  if (dot == std::string::npos || dot <= fileStart) dot = path.size();
  return path.substr(0, dot) + "-" + std::to_string(number) + path.substr(dot);
}

Result<std::string> WriteUnderFreeName(const std::string& path, std::span<const std::uint8_t> bytes,
                                       std::string* failedPath) {
  for (int number = 1; number <= kMaxFreeNumber; ++number) {
    std::string name = NumberedName(path, number);
    const Result<NewFileOutcome> outcome = WriteNewFile(name, bytes);
    // An error ends the search at once; only a name already taken leads to the next number.
    if (!outcome) {
      if (failedPath != nullptr) *failedPath = name;
      return outcome.error();
    }
    if (*outcome == NewFileOutcome::kWritten) return name;
  }
  if (failedPath != nullptr) *failedPath = path;
  return Error{ErrorKind::kSystem, "cannot write " + path + ": every numbered name up to -" +
                                       std::to_string(kMaxFreeNumber) + " is taken"};
}

}  // namespace zorvik
