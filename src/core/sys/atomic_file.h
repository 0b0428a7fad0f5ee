// Writing a finished file without ever leaving a half-written one behind.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "sys/error.h"

namespace zorvik {

// Writes to a temporary file beside `path`, then renames it over `path`.
// Nothing on success, else the reason with the OS's text.
std::optional<Error> WriteFileAtomically(const std::string& path,
                                         std::span<const std::uint8_t> bytes);

enum class NewFileOutcome { kWritten, kNameTaken };

// The same, for a name that must not exist yet, so that nothing is ever
// replaced: kNameTaken when `path` is there (nothing written then).
Result<NewFileOutcome> WriteNewFile(const std::string& path, std::span<const std::uint8_t> bytes);

}  // namespace zorvik
