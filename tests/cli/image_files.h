// Pictures as the files hold them, read back by real decoders (libpng, and
// Qt's for the bitmap where Qt is built), so that what zorvik-cli wrote is
// checked pixel by pixel against the conversion. The bitmap's header is
// checked field by field as well: a decoder forgives what other programs
// may not.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "frame/frame.h"

namespace zorvik::testing {

struct DecodedImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // top row first, R G B
};

// Nothing when the bytes are not a picture of that format; `why` says what.
std::optional<DecodedImage> DecodePng(std::span<const std::uint8_t> bytes, std::string& why);
std::optional<DecodedImage> DecodeBmp(std::span<const std::uint8_t> bytes, std::string& why);

// The fields of a 24-bit uncompressed bitmap's header, once they hold
// together with the file; nothing, with `why`, when they don't.
struct BmpLayout {
  std::uint32_t dataOffset = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;  // negative: top row first
};
std::optional<BmpLayout> ReadBmpLayout(std::span<const std::uint8_t> bytes, std::string& why);

// The picture that ConvertFrame makes of these raw bytes, loaded into a
// fresh frame as a capture or a conversion does.
DecodedImage ExpectedPicture(std::span<const std::uint8_t> raw);

// "" when equal, else where the first difference is.
std::string CompareImages(const DecodedImage& got, const DecodedImage& expected);

std::vector<std::uint8_t> ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, std::span<const std::uint8_t> bytes);

}  // namespace zorvik::testing
