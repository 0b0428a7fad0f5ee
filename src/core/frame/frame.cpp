/*
 * Turns raw frame bytes into an RGB picture. Load fills the buffer, Word reassembles a pixel's
 * four bytes, and ConvertFrame passes each word through PixelColor into SetPixel, which stores
 * three bytes; Pixel reads them back in the same order.
 */
#include "frame/frame.h"

#include <algorithm>

namespace zorvik {

std::uint32_t FrameBuffer::Word(std::size_t index) const {
  // `index` is not checked here: it must be below kFramePixels.
  const std::uint8_t* p = bytes_.data() + 4 * index;
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
         std::uint32_t{p[3]} << 24;
}

void FrameBuffer::Clear() { std::fill(bytes_.begin(), bytes_.end(), std::uint8_t{0}); }

void FrameBuffer::Load(std::span<const std::uint8_t> data) {
  // Clearing first leaves zero words, drawn black, after short data. `data` must not view this
  // frame's own bytes, which would be zeroed before the copy.
  Clear();
  const std::size_t count = std::min(data.size(), bytes_.size());
  std::copy_n(data.begin(), count, bytes_.begin());
}

void Picture::FillWhite() { std::fill(rgb_.begin(), rgb_.end(), std::uint8_t{0xFF}); }

void Picture::SetPixel(int x, int y, std::uint32_t color) {
  // Like a canvas: a pixel off the picture is not drawn.
  if (x < 0 || x >= kFrameWidth || y < 0 || y >= kFrameHeight) return;
  // Rows follow each other without padding: x 2, y 1 starts at byte (176 + 2) * 3 = 534.
  std::uint8_t* p = rgb_.data() + (std::size_t(y) * kFrameWidth + std::size_t(x)) * 3;
  p[0] = static_cast<std::uint8_t>(color);
  p[1] = static_cast<std::uint8_t>(color >> 8);
  p[2] = static_cast<std::uint8_t>(color >> 16);
}

std::uint32_t Picture::Pixel(int x, int y) const {
  if (x < 0 || x >= kFrameWidth || y < 0 || y >= kFrameHeight) return 0;
  const std::uint8_t* p = rgb_.data() + (std::size_t(y) * kFrameWidth + std::size_t(x)) * 3;
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16;
}

void ConvertFrame(const FrameBuffer& frame, Picture& picture) {
  // Every pixel is overwritten, so the white fill that precedes drawing on a
  // canvas would leave no trace here.
  for (int y = 0; y < kFrameHeight; ++y) {
    for (int x = 0; x < kFrameWidth; ++x) {
      const std::size_t index = std::size_t(y) * kFrameWidth + std::size_t(x);
      picture.SetPixel(x, y, PixelColor(frame.Word(index)));
    }
  }
}

}  // namespace zorvik
