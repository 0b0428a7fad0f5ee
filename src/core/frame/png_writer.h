// The picture as a PNG file (8-bit RGB), through libpng.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/frame.h"

namespace zorvik {

// Throws std::runtime_error when the encoder fails.
std::vector<std::uint8_t> EncodePng(const Picture& picture);

}  // namespace zorvik
