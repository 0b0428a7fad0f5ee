// Where a captured picture goes when no name is given (the command line) or
// in series mode (the window): a time-stamped name that never replaces a
// file already there.
#pragma once

#include <cstdint>
#include <ctime>
#include <span>
#include <string>

#include "sys/error.h"

namespace zorvik {

// "screenshot-YYYYMMDD-HHMMSS.png" for the given local time.
std::string DefaultImageName(const std::tm& localTime);
// The same for the local time now.
std::string DefaultImageNameNow();

// The name with "-<number>" before its extension ("shot.png", 3 gives
// "shot-3.png"; "shot" gives "shot-3"); number 1 is the name itself. Dots in
// folder names and a leading dot of the file name are no extension.
std::string NumberedName(const std::string& path, int number);

// Beyond this many pictures of one second something else is wrong (a folder
// that reports every name as taken); better a clear error than a long loop.
inline constexpr int kMaxFreeNumber = 10000;

// Writes `bytes` under `path`, or the first of its numbered names (-2, -3 ...)
// that is free, and gives the name written; else the reason, the OS's words
// in its `reason`. An existing file is never touched. On failure
// `failedPath` (when given) is the name whose write failed; when every
// numbered name is taken it is `path`, and the error has no `reason`.
Result<std::string> WriteUnderFreeName(const std::string& path, std::span<const std::uint8_t> bytes,
                                       std::string* failedPath = nullptr);

}  // namespace zorvik
