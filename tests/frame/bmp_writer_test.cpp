// The bitmap file, read back field by field as a viewer would read it.
#include "frame/bmp_writer.h"

#include <gtest/gtest.h>

#include "failure_text.h"
#include "frame/image_format.h"
#include "picture_samples.h"
#include "sys/atomic_file.h"
#include "temp_dir.h"

namespace zorvik {
namespace {

using testing::FailureText;
using testing::SampleColor;
using testing::SamplePicture;

// Encodes pictures as 24-bit bitmaps and checks the bytes in two ways: by reading header fields at
// fixed offsets, and by decoding the whole file back to pixels. U16 and U32 put little-endian
// values together without a bounds check, so the file must be long enough for the field asked for.
// Decode builds on them and gives pixels in the layout SampleColor uses, which lets the tests
// compare colours directly. A file it can't read comes back with zero width and height, so a size
// check ahead of a pixel loop catches it.
std::uint32_t U16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return std::uint32_t{b[at]} | std::uint32_t{b[at + 1]} << 8;
}
std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return U16(b, at) | U16(b, at + 2) << 16;
}

// A reader for the one kind of bitmap we write: 24-bit, uncompressed.
struct DecodedBmp {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<std::uint32_t> pixels;  // top row first, 0x00BBGGRR
};

DecodedBmp Decode(const std::vector<std::uint8_t>& file) {
  DecodedBmp image;
  // The headers take 14 + 40 = 54 bytes, so once this passes every fixed offset read below lies
  // inside the file.
  if (file.size() < 54 || file[0] != 'B' || file[1] != 'M') return image;
  const std::uint32_t offset = U32(file, 10);
  image.width = static_cast<std::int32_t>(U32(file, 18));
  image.height = static_cast<std::int32_t>(U32(file, 22));
  // The sign of the height tells the row order: positive stores the bottom row first, negative the
  // top row first.
  const bool bottomUp = image.height > 0;
  const std::int32_t rows = bottomUp ? image.height : -image.height;
  // A row's bytes are rounded up to a multiple of four: width 3 gives (9 + 3) / 4 * 4 = 12, width
  // 176 gives 531 / 4 * 4 = 528, which needs no padding.
  const std::size_t stride = (std::size_t(image.width) * 3 + 3) / 4 * 4;
  // The loop below reads through raw pointers, so all rows must fit in the file first. The fresh
  // value returned here drops the width and height already filled in.
  if (U16(file, 28) != 24 || U32(file, 30) != 0 ||
      offset + stride * std::size_t(rows) > file.size()) {
    return {};
  }
  for (std::int32_t y = 0; y < rows; ++y) {
    // With 220 bottom-up rows, y = 0 reads stored row 219 and y = 219 reads stored row 0.
    const std::int32_t stored = bottomUp ? rows - 1 - y : y;
    const std::uint8_t* row = file.data() + offset + stride * std::size_t(stored);
    for (std::int32_t x = 0; x < image.width; ++x) {
      const std::uint8_t* bgr = row + 3 * x;
      image.pixels.push_back(std::uint32_t{bgr[2]} | std::uint32_t{bgr[1]} << 8 |
                             std::uint32_t{bgr[0]} << 16);
    }
  }
  image.height = rows;
  return image;
}

// Rows of a width that is no multiple of four bytes are padded; the
// picture's own widths never need it.
TEST(EncodeBmp, AnyWidthIsPaddedAndDecodesBack) {
  struct Row {
    RgbImage image;
    std::size_t fileSize;
  };
  // Three pixels are 9 bytes, so each row ends in 3 bytes of padding.
  RgbImage odd{3, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}};
  // Three times 176 by 220 is 528 by 660; a row of 1584 bytes divides by four, so this one has no
  // padding.
  RgbImage scaled = ScalePicture(SamplePicture(), 3);
  for (const Row& row : {Row{odd, 54 + 2 * 12}, Row{scaled, 54 + 528 * 3 * 660}}) {
    SCOPED_TRACE(row.image.width);
    const std::vector<std::uint8_t> file = EncodeBmp(row.image.View());
    EXPECT_EQ(file.size(), row.fileSize);
    EXPECT_EQ(U32(file, 2), row.fileSize);
    const DecodedBmp decoded = Decode(file);
    ASSERT_EQ(decoded.width, row.image.width);
    ASSERT_EQ(decoded.height, row.image.height);
    for (std::size_t i = 0; i < decoded.pixels.size(); ++i) {
      // The source image has no padding between rows, so pixel i starts at byte 3 * i whatever the
      // width.
      const std::uint8_t* rgb = row.image.rgb.data() + 3 * i;
      ASSERT_EQ(decoded.pixels[i],
                std::uint32_t{rgb[0]} | std::uint32_t{rgb[1]} << 8 | std::uint32_t{rgb[2]} << 16)
          << "pixel " << i;
    }
  }
}

TEST(EncodeBmp, HeadersAreThoseOfA24BitBottomUpBitmap) {
  const std::vector<std::uint8_t> file = EncodeBmp(Picture{});
  // Asserted before the table is read, because U16 and U32 don't check their index. The sum is 54
  // + 116160 = 116214, the bfSize expected below.
  ASSERT_EQ(file.size(), 54u + 528u * 220u);
  const struct {
    const char* field;
    std::size_t at;
    int bytes;
    std::uint32_t value;
  } fields[] = {
      {"bfType", 0, 2, 0x4D42},  // "BM"
      {"bfSize", 2, 4, 116214},
      {"bfReserved1", 6, 2, 0},
      {"bfReserved2", 8, 2, 0},
      {"bfOffBits", 10, 4, 54},
      {"biSize", 14, 4, 40},
      {"biWidth", 18, 4, 176},
      {"biHeight", 22, 4, 220},  // positive: bottom-up
      {"biPlanes", 26, 2, 1},
      {"biBitCount", 28, 2, 24},
      {"biCompression", 30, 4, 0},  // BI_RGB
      {"biSizeImage", 34, 4, 116160},
      {"biXPelsPerMeter", 38, 4, 2835},
      {"biYPelsPerMeter", 42, 4, 2835},
      {"biClrUsed", 46, 4, 0},
      {"biClrImportant", 50, 4, 0},
  };
  for (const auto& f : fields) {
    EXPECT_EQ(f.bytes == 2 ? U16(file, f.at) : U32(file, f.at), f.value) << f.field;
  }
}

TEST(EncodeBmp, DecodesBackToThePicture) {
  const DecodedBmp image = Decode(EncodeBmp(SamplePicture()));
  ASSERT_EQ(image.width, kFrameWidth);
  ASSERT_EQ(image.height, kFrameHeight);
  for (int y = 0; y < kFrameHeight; ++y) {
    for (int x = 0; x < kFrameWidth; ++x) {
      ASSERT_EQ(image.pixels[std::size_t(y) * kFrameWidth + std::size_t(x)], SampleColor(x, y))
          << x << "," << y;
    }
  }
  // The last row in the file is the top of the picture.
  const std::vector<std::uint8_t> file = EncodeBmp(SamplePicture());
  // Picture row 0 is stored row 219, so the pixel starts at 54 + 115632 + 15 = 115701.
  const std::size_t pixel5 = 54 + 528 * 219 + 3 * 5;     // (5, 0)
  EXPECT_EQ(file[pixel5 + 0], SampleColor(5, 0) >> 16);  // blue first
  EXPECT_EQ(file[pixel5 + 1], (SampleColor(5, 0) >> 8) & 0xFF);
  EXPECT_EQ(file[pixel5 + 2], SampleColor(5, 0) & 0xFF);
}

TEST(EncodeBmp, APictureNeverDrawnIsSavedAsAWhiteBitmap) {
  testing::TempDir folder;
  const std::string path = folder.File("white.bmp");
  ASSERT_EQ(
      FailureText(WriteFileAtomically(path, EncodeImage(Picture{}, ImageFormat::kBmp).value())),
      "");
  const std::vector<std::uint8_t> file = testing::ReadBytes(path);
  const DecodedBmp image = Decode(file);
  EXPECT_EQ(image.width, 176);
  EXPECT_EQ(image.height, 220);
  EXPECT_EQ(U16(file, 28), 24u);
  // Without this count an empty pixel list would let the loop below pass.
  ASSERT_EQ(image.pixels.size(), kFramePixels);
  for (std::uint32_t pixel : image.pixels) ASSERT_EQ(pixel, 0xFFFFFFu);
}

}  // namespace
}  // namespace zorvik
