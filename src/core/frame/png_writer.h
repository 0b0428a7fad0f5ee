// The picture as a PNG file (8-bit RGB), through a well-kept encoder: libpng
// on POSIX, the Windows Imaging Component on Windows.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/frame.h"

namespace zorvik {

// Throws std::runtime_error when the encoder fails.
std::vector<std::uint8_t> EncodePng(const Picture& picture);

}  // namespace zorvik
