// The picture as a Windows bitmap file: 24 bits a pixel, bottom-up; 176 x 220
// for the phone's picture, any size for a scaled one.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/frame.h"
#include "frame/rgb_image.h"

namespace zorvik {

std::vector<std::uint8_t> EncodeBmp(const Picture& picture);
std::vector<std::uint8_t> EncodeBmp(const RgbView& image);

}  // namespace zorvik
