// The bitmap's pixels by the file's documented layout, for builds without
// Qt: rows of B G R, padded to four bytes.
#include "image_files.h"

namespace zorvik::testing {

std::optional<DecodedImage> DecodeBmp(std::span<const std::uint8_t> b, std::string& why) {
  const std::optional<BmpLayout> layout = ReadBmpLayout(b, why);
  if (!layout) return std::nullopt;
  // A positive height means the file's last row is the picture's top; a negative one means the
  // rows already run from the top.
  const bool bottomUp = layout->height > 0;
  DecodedImage decoded;
  decoded.width = layout->width;
  decoded.height = bottomUp ? layout->height : -layout->height;
  // Rounded up to a multiple of four: a width of 5 has 15 bytes of colour and a stride of 16.
  const std::size_t stride = (static_cast<std::size_t>(decoded.width) * 3 + 3) / 4 * 4;
  // Checked once for all rows, the last one's padding included, so the loops below need no bounds
  // checks.
  if (layout->dataOffset + stride * static_cast<std::size_t>(decoded.height) > b.size()) {
    why = "pixel data cut short";
    return std::nullopt;
  }
  decoded.rgb.resize(static_cast<std::size_t>(decoded.width) * decoded.height * 3);
  for (int y = 0; y < decoded.height; ++y) {
    // With 3 rows bottom-up, y = 0 reads file row 2.
    const int fileRow = bottomUp ? decoded.height - 1 - y : y;
    const std::uint8_t* row =
        b.data() + layout->dataOffset + stride * static_cast<std::size_t>(fileRow);
    for (int x = 0; x < decoded.width; ++x) {
      std::uint8_t* out =
          decoded.rgb.data() + (static_cast<std::size_t>(y) * decoded.width + x) * 3;
      out[0] = row[x * 3 + 2];
      out[1] = row[x * 3 + 1];
      out[2] = row[x * 3 + 0];
    }
  }
  return decoded;
}

}  // namespace zorvik::testing
