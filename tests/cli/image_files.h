// Pictures as the files hold them, read back by a real decoder (libpng) or,
// for the bitmap, by its documented layout, so that what zorvik-cli wrote is
// checked pixel by pixel against the conversion.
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

// The picture that ConvertFrame makes of these raw bytes, loaded into a
// fresh frame as a capture or a conversion does.
DecodedImage ExpectedPicture(std::span<const std::uint8_t> raw);

// "" when equal, else where the first difference is.
std::string CompareImages(const DecodedImage& got, const DecodedImage& expected);

std::vector<std::uint8_t> ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, std::span<const std::uint8_t> bytes);

}  // namespace zorvik::testing
