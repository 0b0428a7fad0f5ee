/*
 * Picks PNG or BMP from a path's extension and hands the image to the matching encoder; the
 * Picture overload goes through ViewOf to the RgbView one.
 */
#include "frame/image_format.h"

#include <cctype>

#include "frame/bmp_writer.h"
#include "frame/png_writer.h"

namespace zorvik {

std::optional<ImageFormat> FormatForPath(const std::string& path) {
  const std::size_t dot = path.rfind('.');
  const std::size_t separator = path.find_last_of("/\\");
  // A dot before the last separator belongs to a folder: "a.png/shot" has no extension.
  if (dot == std::string::npos || (separator != std::string::npos && dot < separator)) {
    return std::nullopt;
  }
  std::string extension;
  for (std::size_t i = dot; i < path.size(); ++i) {
    // tolower is undefined for negative values other than EOF, which a plain char outside ASCII
    // can have.
    extension.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(path[i]))));
  }
  if (extension == ".png") return ImageFormat::kPng;
  if (extension == ".bmp") return ImageFormat::kBmp;
  return std::nullopt;
}

std::string_view ExtensionOf(ImageFormat format) {
  return format == ImageFormat::kBmp ? ".bmp" : ".png";
}

Result<std::vector<std::uint8_t>> EncodeImage(const Picture& picture, ImageFormat format) {
  return EncodeImage(ViewOf(picture), format);
}

Result<std::vector<std::uint8_t>> EncodeImage(const RgbView& image, ImageFormat format) {
  return format == ImageFormat::kPng ? EncodePng(image) : EncodeBmp(image);
}

}  // namespace zorvik
