// The layout is the classic one every viewer reads: a 14-byte file header,
// a 40-byte info header, then the rows bottom-up in B G R order, each padded
// to a multiple of four bytes. A row of 176 pixels is 528 bytes, already a
// multiple of four, and so is a row of any whole multiple of it.
#include "frame/bmp_writer.h"

#include <cstddef>

namespace zorvik {

namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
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

std::vector<std::uint8_t> EncodeBmp(const Picture& picture) { return EncodeBmp(ViewOf(picture)); }

std::vector<std::uint8_t> EncodeBmp(const RgbView& image) {
  const auto width = static_cast<std::uint32_t>(image.width);
  const auto height = static_cast<std::uint32_t>(image.height);
  const std::uint32_t rowBytes = (width * 3 + 3) / 4 * 4;
  const std::uint32_t imageBytes = rowBytes * height;
  std::vector<std::uint8_t> out;
  out.reserve(kFileHeaderSize + kInfoHeaderSize + imageBytes);

  // BITMAPFILEHEADER
  out.push_back('B');
  out.push_back('M');
  Put32(out, kFileHeaderSize + kInfoHeaderSize + imageBytes);  // bfSize
  Put32(out, 0);                                               // bfReserved1, bfReserved2
  Put32(out, kFileHeaderSize + kInfoHeaderSize);               // bfOffBits

  // BITMAPINFOHEADER; a positive height means bottom-up rows.
  Put32(out, kInfoHeaderSize);
  Put32(out, width);
  Put32(out, height);
  Put16(out, 1);   // biPlanes
  Put16(out, 24);  // biBitCount
  Put32(out, 0);   // biCompression: BI_RGB
  Put32(out, imageBytes);
  Put32(out, kPixelsPerMetre);
  Put32(out, kPixelsPerMetre);
  Put32(out, 0);  // biClrUsed
  Put32(out, 0);  // biClrImportant

  for (int y = image.height - 1; y >= 0; --y) {
    const std::uint8_t* row = image.Row(y);
    for (std::size_t x = 0; x < width; ++x) {
      const std::uint8_t* rgb = row + 3 * x;
      out.push_back(rgb[2]);
      out.push_back(rgb[1]);
      out.push_back(rgb[0]);
    }
    for (std::uint32_t pad = width * 3; pad < rowBytes; ++pad) out.push_back(0);
  }
  return out;
}

}  // namespace zorvik
