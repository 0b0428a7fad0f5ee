// The picture as a PNG file (8-bit RGB), through a well-kept encoder: libpng
// on POSIX, the Windows Imaging Component on Windows.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/frame.h"
#include "frame/rgb_image.h"
#include "sys/error.h"

namespace zorvik {

Result<std::vector<std::uint8_t>> EncodePng(const Picture& picture);
Result<std::vector<std::uint8_t>> EncodePng(const RgbView& image);

}  // namespace zorvik
