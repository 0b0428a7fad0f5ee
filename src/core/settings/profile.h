// The settings file, read and written key by key by full path, as the
// platform's private-profile calls do (Windows: GetPrivateProfileStringA and
// friends; elsewhere our own file module with the same semantics).
#pragma once

#include <cstddef>
#include <string>

namespace zorvik {

// The value, or `def` when the file, section or key is missing; at most
// `bufferSize` - 1 bytes.
std::string GetProfileString(const std::string& section, const std::string& key,
                             const std::string& def, const std::string& path,
                             std::size_t bufferSize = 512);
int GetProfileInt(const std::string& section, const std::string& key, int def,
                  const std::string& path);
// Keeps the rest of the file; creates it when missing. False when it can't be written.
bool WriteProfileString(const std::string& section, const std::string& key,
                        const std::string& value, const std::string& path);

}  // namespace zorvik
