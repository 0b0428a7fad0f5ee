// Writing a file under a name that must not exist yet, so that nothing is
// ever replaced, and never leaving a half-written file under that name. One
// implementation per platform (new_file_posix.cpp, new_file_win32.cpp).
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace zorvik::cli {

enum class NewFileResult { kWritten, kExists, kFailed };

// kExists when `path` is taken (nothing written then); kFailed with `error`
// set to the reason in the OS's words.
NewFileResult WriteNewFile(const std::string& path, std::span<const std::uint8_t> bytes,
                           std::string& error);

}  // namespace zorvik::cli
