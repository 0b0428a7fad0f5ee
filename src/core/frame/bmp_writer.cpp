// The layout is the classic one every viewer reads: a 14-byte file header,
// a 40-byte info header, then the rows bottom-up in B G R order. A row of
// 176 pixels is 528 bytes, already a multiple of four, so it needs no padding.
#include "frame/bmp_writer.h"

#include <cstddef>

namespace zorvik {

namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kRowBytes = kFrameWidth * 3;
static_assert(kRowBytes % 4 == 0, "rows would need padding");
constexpr std::uint32_t kImageBytes = kRowBytes * kFrameHeight;
constexpr std::uint32_t kPixelsPerMetre = 2835;  // 72 dots per inch

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, v & 0xFFFFu);
  Put16(out, v >> 16);
}

}  // namespace

std::vector<std::uint8_t> EncodeBmp(const Picture& picture) {
  std::vector<std::uint8_t> out;
  out.reserve(kFileHeaderSize + kInfoHeaderSize + kImageBytes);

  // BITMAPFILEHEADER
  out.push_back('B');
  out.push_back('M');
  Put32(out, kFileHeaderSize + kInfoHeaderSize + kImageBytes);  // bfSize
  Put32(out, 0);                                                // bfReserved1, bfReserved2
  Put32(out, kFileHeaderSize + kInfoHeaderSize);                // bfOffBits

  // BITMAPINFOHEADER; a positive height means bottom-up rows.
  Put32(out, kInfoHeaderSize);
  Put32(out, kFrameWidth);
  Put32(out, kFrameHeight);
  Put16(out, 1);   // biPlanes
  Put16(out, 24);  // biBitCount
  Put32(out, 0);   // biCompression: BI_RGB
  Put32(out, kImageBytes);
  Put32(out, kPixelsPerMetre);
  Put32(out, kPixelsPerMetre);
  Put32(out, 0);  // biClrUsed
  Put32(out, 0);  // biClrImportant

  for (int y = kFrameHeight - 1; y >= 0; --y) {
    const std::uint8_t* row = picture.Row(y);
    for (std::size_t x = 0; x < kFrameWidth; ++x) {
      const std::uint8_t* rgb = row + 3 * x;
      out.push_back(rgb[2]);
      out.push_back(rgb[1]);
      out.push_back(rgb[0]);
    }
  }
  return out;
}

}  // namespace zorvik
