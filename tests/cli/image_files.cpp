/*
 * Decodes PNG bytes, reads the header of a BMP, rebuilds the picture that raw frame bytes should
 * give, and finds the first pixel where two pictures differ. A decoded file and the output of
 * ExpectedPicture share one form, packed R G B triples, so CompareImages can walk both with one
 * index. The two parsers report failure as nullopt with the reason in `why`, while CompareImages
 * returns its finding as text.
 */
#include "image_files.h"

#include <png.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace zorvik::testing {
namespace {

// Each byte is widened before its shift, since a byte of 0x80 or more moved up by 24 would not fit
// a signed int. There is no bounds check: the caller must have made sure that at + 3 is inside the
// span.
std::uint32_t Le32(std::span<const std::uint8_t> b, std::size_t at) {
  return std::uint32_t{b[at]} | std::uint32_t{b[at + 1]} << 8 | std::uint32_t{b[at + 2]} << 16 |
         std::uint32_t{b[at + 3]} << 24;
}

std::uint16_t Le16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

}  // namespace

std::optional<DecodedImage> DecodePng(std::span<const std::uint8_t> bytes, std::string& why) {
  png_image image;
  // libpng's simplified API wants the struct zeroed and its version set before the read begins.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    why = image.message;
    return std::nullopt;
  }
  // The format has to be set before PNG_IMAGE_SIZE, which works out the buffer from it: 176 x 220
  // in RGB takes 116160 bytes.
  image.format = PNG_FORMAT_RGB;
  DecodedImage decoded;
  decoded.width = static_cast<int>(image.width);
  decoded.height = static_cast<int>(image.height);
  decoded.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, decoded.rgb.data(), 0, nullptr)) {
    why = image.message;
    png_image_free(&image);
    return std::nullopt;
  }
  return decoded;
}

std::optional<BmpLayout> ReadBmpLayout(std::span<const std::uint8_t> b, std::string& why) {
  // 54 is the 14-byte file header plus the 40-byte info header; checking it first keeps every
  // fixed offset read below in range.
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') {
    why = "no BMP file header";
    return std::nullopt;
  }
  if (Le32(b, 2) != b.size()) {
    why = "the file size field is " + std::to_string(Le32(b, 2)) + ", the file " +
          std::to_string(b.size());
    return std::nullopt;
  }
  BmpLayout layout;
  layout.dataOffset = Le32(b, 10);
  layout.width = static_cast<std::int32_t>(Le32(b, 18));
  layout.height = static_cast<std::int32_t>(Le32(b, 22));
  // A longer info header passes, as the fields read here keep their offsets in it. The rest asks
  // for one plane, 24 bits a pixel and compression 0.
  if (Le32(b, 14) < 40 || Le16(b, 26) != 1 || Le16(b, 28) != 24 || Le32(b, 30) != 0) {
    why = "not an uncompressed 24-bit bitmap";
    return std::nullopt;
  }
  // A negative height is allowed because it marks rows stored from the top; only zero is refused.
  if (layout.width <= 0 || layout.height == 0) {
    why = "bad size";
    return std::nullopt;
  }
  return layout;
}

DecodedImage ExpectedPicture(std::span<const std::uint8_t> raw) {
  FrameBuffer frame;
  frame.Load(raw);
  Picture picture;
  ConvertFrame(frame, picture);
  DecodedImage image;
  image.width = kFrameWidth;
  image.height = kFrameHeight;
  image.rgb.assign(picture.Rgb().begin(), picture.Rgb().end());
  return image;
}

std::string CompareImages(const DecodedImage& got, const DecodedImage& expected) {
  if (got.width != expected.width || got.height != expected.height) {
    return "size " + std::to_string(got.width) + "x" + std::to_string(got.height) + ", expected " +
           std::to_string(expected.width) + "x" + std::to_string(expected.height);
  }
  for (std::size_t i = 0; i < got.rgb.size(); i += 3) {
    if (std::memcmp(&got.rgb[i], &expected.rgb[i], 3) != 0) {
      // At width 176, i = 1062 is pixel 354, reported as column 2 of row 2.
      const std::size_t pixel = i / 3;
      char text[128];
      std::snprintf(text, sizeof text, "pixel (%zu, %zu) is %02X%02X%02X, expected %02X%02X%02X",
                    pixel % static_cast<std::size_t>(got.width),
                    pixel / static_cast<std::size_t>(got.width), got.rgb[i], got.rgb[i + 1],
                    got.rgb[i + 2], expected.rgb[i], expected.rgb[i + 1], expected.rgb[i + 2]);
      return text;
    }
  }
  return "";
}

std::vector<std::uint8_t> ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened yields an empty vector, not an error.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFileBytes(const std::string& path, std::span<const std::uint8_t> bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

}  // namespace zorvik::testing
