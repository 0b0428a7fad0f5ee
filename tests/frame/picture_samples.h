// Pictures whose every pixel differs from its neighbours, so that a swapped
// channel, a flipped row or a shifted column shows.
#pragma once

#include "frame/frame.h"

namespace zorvik::testing {

inline std::uint32_t SampleColor(int x, int y) {
  const auto r = static_cast<std::uint32_t>(x);
  const auto g = static_cast<std::uint32_t>(y);
  const auto b = static_cast<std::uint32_t>((x * 7 + y * 13) & 0xFF);
  return r | g << 8 | b << 16;
}

inline Picture SamplePicture() {
  Picture picture;
  for (int y = 0; y < kFrameHeight; ++y) {
    for (int x = 0; x < kFrameWidth; ++x) picture.SetPixel(x, y, SampleColor(x, y));
  }
  return picture;
}

}  // namespace zorvik::testing
