// zorvik-cli's exit status, the same for every command.
#pragma once

#include <string>
#include <string_view>

namespace zorvik::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;  // a capture, conversion or write failed
inline constexpr int kExitUsage = 2;   // the command line or settings can't be used

// How the command line's own messages begin.
inline constexpr const char* kProgramPrefix = "zorvik-cli: ";

inline std::string Prefixed(std::string_view text) {
  std::string line = kProgramPrefix;
  line += text;
  return line;
}

}  // namespace zorvik::cli
