// The picture file formats, chosen by name and encoded in memory.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/frame.h"
#include "frame/rgb_image.h"
#include "sys/error.h"

namespace zorvik {

enum class ImageFormat { kBmp, kPng };

// By the extension, case-insensitive: ".png" or ".bmp"; nothing otherwise.
std::optional<ImageFormat> FormatForPath(const std::string& path);

// The extension of a picture file of `format`: ".png" or ".bmp".
std::string_view ExtensionOf(ImageFormat format);

Result<std::vector<std::uint8_t>> EncodeImage(const Picture& picture, ImageFormat format);
Result<std::vector<std::uint8_t>> EncodeImage(const RgbView& image, ImageFormat format);

}  // namespace zorvik
