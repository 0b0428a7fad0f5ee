// The bitmap's pixels through Qt's own BMP reader.
#include <QByteArray>
#include <QImage>

#include "image_files.h"

namespace zorvik::testing {

std::optional<DecodedImage> DecodeBmp(std::span<const std::uint8_t> bytes, std::string& why) {
  // The layout is read only to reject a bad header with its own reason; the pixels and size come
  // from Qt.
  if (!ReadBmpLayout(bytes, why)) return std::nullopt;
  const QImage image =
      QImage::fromData(QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                               static_cast<qsizetype>(bytes.size())),
                       "BMP");
  if (image.isNull()) {
    why = "Qt's BMP reader refused the file";
    return std::nullopt;
  }
  const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
  DecodedImage decoded;
  decoded.width = rgb.width();
  decoded.height = rgb.height();
  const auto rowBytes = static_cast<std::size_t>(rgb.width()) * 3;
  decoded.rgb.reserve(rowBytes * static_cast<std::size_t>(rgb.height()));
  for (int y = 0; y < rgb.height(); ++y) {
    const uchar* row = rgb.constScanLine(y);
    // Qt pads scan lines to four bytes, so only the colour bytes are taken: 15 of 16 at width 5.
    decoded.rgb.insert(decoded.rgb.end(), row, row + rowBytes);
  }
  return decoded;
}

}  // namespace zorvik::testing
