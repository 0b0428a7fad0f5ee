// The picture as a Windows bitmap file: 176 x 220, 24 bits a pixel, bottom-up.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/frame.h"

namespace zorvik {

std::vector<std::uint8_t> EncodeBmp(const Picture& picture);

}  // namespace zorvik
