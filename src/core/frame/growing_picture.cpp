/*
 * Draws a partly received frame over a copy of the previous picture. Start sets both pictures, Add
 * stores bytes and draws the words they complete, and Restart brings the previous picture back.
 */
#include "frame/growing_picture.h"

#include <algorithm>

namespace zorvik {

void GrowingPicture::Start(const Picture& before) {
  before_ = before;
  shown_ = before;
}

void GrowingPicture::Restart() { shown_ = before_; }

std::optional<RowSpan> GrowingPicture::Add(std::int64_t offset,
                                           std::span<const std::uint8_t> data) {
  const auto size = static_cast<std::int64_t>(RawFrameSize);
  if (offset < 0 || offset >= size || data.empty()) return std::nullopt;
  const std::int64_t end = std::min<std::int64_t>(size, offset + std::int64_t(data.size()));
  std::copy_n(data.begin(), end - offset, bytes_.Bytes().begin() + offset);
  // A word cut at the chunk before is whole now; one cut here waits for the next.
  const std::size_t firstPixel = std::size_t(offset) / 4;
  // Rounds down to whole words: bytes 0 to 5 draw pixel 0 only, then bytes 6 and 7 complete pixel
  // 1.
  const std::size_t endPixel = std::size_t(end) / 4;
  if (endPixel <= firstPixel) return std::nullopt;
  for (std::size_t pixel = firstPixel; pixel < endPixel; ++pixel) {
    shown_.SetPixel(int(pixel % kFrameWidth), int(pixel / kFrameWidth),
                    PixelColor(bytes_.Word(pixel)));
  }
  // `endPixel` is exclusive: pixels 175 and 176 give rows 175 / 176 = 0 to 176 / 176 = 1.
  return RowSpan{int(firstPixel / kFrameWidth), int((endPixel - 1) / kFrameWidth)};
}

}  // namespace zorvik
