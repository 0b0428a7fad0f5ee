/*
 * Offers a picture's pixels as a borrowed view, or as an owned image enlarged by whole-number
 * repetition.
 */
#include "frame/rgb_image.h"

#include <algorithm>

namespace zorvik {

RgbView ViewOf(const Picture& picture) { return {kFrameWidth, kFrameHeight, picture.Rgb()}; }

RgbImage ScalePicture(const Picture& picture, int factor) {
  // A factor of 0 gives 1 and 20 gives 8, so k is never zero.
  const int k = std::clamp(factor, kMinScale, kMaxScale);
  RgbImage image;
  image.width = kFrameWidth * k;
  image.height = kFrameHeight * k;
  const std::size_t rowBytes = std::size_t(image.width) * 3;
  image.rgb.resize(rowBytes * std::size_t(image.height));
  for (int y = 0; y < kFrameHeight; ++y) {
    // One row widened, then copied down for the block's other rows.
    std::uint8_t* first = image.rgb.data() + std::size_t(y) * std::size_t(k) * rowBytes;
    const std::uint8_t* source = picture.Row(y);
    std::uint8_t* out = first;
    for (int x = 0; x < kFrameWidth; ++x, source += 3) {
      for (int i = 0; i < k; ++i, out += 3) std::copy_n(source, 3, out);
    }
    // With k = 3, picture row 2 fills output rows 6 to 8: row 6 is widened above, 7 and 8 are
    // copied here.
    for (int i = 1; i < k; ++i) std::copy_n(first, rowBytes, first + std::size_t(i) * rowBytes);
  }
  return image;
}

}  // namespace zorvik
