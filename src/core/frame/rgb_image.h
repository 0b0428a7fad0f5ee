// Pictures of any size, as the encoders take them, and the picture made K
// times larger for documents and slides: each pixel a K x K block of its
// colour (nearest neighbour), never smoothed, so that every pixel of the
// phone's screen stays a sharp square.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "frame/frame.h"

namespace zorvik {

inline constexpr int kMinScale = 1;
inline constexpr int kMaxScale = 8;

// R G B a pixel, rows top first, no padding; rgb holds width * height * 3 bytes.
struct RgbView {
  int width = 0;
  int height = 0;
  std::span<const std::uint8_t> rgb;

  const std::uint8_t* Row(int y) const {
    return rgb.data() + std::size_t(y) * std::size_t(width) * 3;
  }
};

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;

  RgbView View() const { return {width, height, rgb}; }
};

RgbView ViewOf(const Picture& picture);

// The picture at `factor` times its size in both directions; `factor` is
// clamped to kMinScale..kMaxScale.
RgbImage ScalePicture(const Picture& picture, int factor);

}  // namespace zorvik
