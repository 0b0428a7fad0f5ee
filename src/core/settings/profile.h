// The settings file, read and written key by key by full path, as the
// platform's private-profile calls do (Windows: GetPrivateProfileStringW and
// friends; elsewhere our own file module with the same semantics: a UTF-8
// byte-order mark is passed over, a UTF-16LE file is read and written as
// such, as the system's calls do). Names and values are the program's text:
// UTF-8 on Windows, the file's bytes elsewhere.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "sys/error.h"

namespace zorvik {

// The largest settings file that is read; a larger one reads as missing and
// is never written over. The settings take a few hundred bytes.
inline constexpr std::size_t kMaxSettingsBytes = 16u << 20;
// Why a file larger than that is not read, in the language in use.
std::string SettingsTooLarge();

// The value, or `def` when the file, section or key is missing; at most
// `bufferSize` - 1 characters of the file (bytes; on Windows UTF-16 units).
std::string GetProfileString(const std::string& section, const std::string& key,
                             const std::string& def, const std::string& path,
                             std::size_t bufferSize = 512);
int GetProfileInt(const std::string& section, const std::string& key, int def,
                  const std::string& path);
// Keeps the rest of the file; creates it when missing. Nothing on success,
// else the reason with the path and the OS's words. On Windows a value that
// the ANSI code page can't hold turns an 8-bit file into UTF-16 first, so
// that nothing is written as "?".
std::optional<Error> WriteProfileString(const std::string& section, const std::string& key,
                                        const std::string& value, const std::string& path);

// Why the file at `path` can't be read as settings (it reads as missing
// then), with the path and the reason; nothing when it can be read, and
// when it is not there at all, as on a first run.
std::optional<Error> ProfileFileProblem(const std::string& path);

}  // namespace zorvik
