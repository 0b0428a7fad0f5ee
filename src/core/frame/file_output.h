// Writing a finished file without ever leaving a half-written one behind.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "frame/frame.h"

namespace zorvik {

enum class ImageFormat { kBmp, kPng };

// By the extension, case-insensitive: ".png" or ".bmp"; nothing otherwise.
std::optional<ImageFormat> FormatForPath(const std::string& path);

std::vector<std::uint8_t> EncodeImage(const Picture& picture, ImageFormat format);

// Writes to a temporary file beside `path`, then renames it over `path`.
// Returns an empty string on success, else the reason with the OS's text.
std::string WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes);

enum class NewFileResult { kWritten, kExists, kFailed };

// The same, for a name that must not exist yet, so that nothing is ever
// replaced: kExists when `path` is taken (nothing written then); kFailed with
// `error` set to the reason with the OS's text.
NewFileResult WriteNewFile(const std::string& path, std::span<const std::uint8_t> bytes,
                           std::string& error);

}  // namespace zorvik
