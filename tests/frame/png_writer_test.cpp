// The PNG file, read back with libpng's own reader.
#include "frame/png_writer.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>

#include "failure_text.h"
#include "frame/image_format.h"
#include "picture_samples.h"
#include "sys/atomic_file.h"
#include "temp_dir.h"

namespace zorvik {
namespace {

using testing::FailureText;
// Encodes pictures to PNG, in memory or through a saved file, and checks the result in two ways:
// header fields at fixed offsets, and pixels decoded by libpng's simplified API. Decode returns
// its result in this struct, where an empty error means both read steps passed, so the tests
// assert on it before they look at the size or pixels.
struct DecodedPng {
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  std::vector<std::uint8_t> rgb;
  std::string error;
};

DecodedPng Decode(const std::vector<std::uint8_t>& file) {
  DecodedPng decoded;
  png_image image;
  // libpng wants the structure zeroed and its version set before the first call.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&image, file.data(), file.size()) == 0) {
    decoded.error = image.message;
    return decoded;
  }
  // Set between the two calls: the first fills in the file's own format, the second converts to
  // this one. PNG_IMAGE_SIZE depends on it too: 176 x 220 x 3 = 116160 bytes.
  image.format = PNG_FORMAT_RGB;
  decoded.width = image.width;
  decoded.height = image.height;
  decoded.rgb.resize(PNG_IMAGE_SIZE(image));
  // A row stride of 0 means tightly packed rows, so the buffer compares directly with the
  // picture's bytes.
  if (png_image_finish_read(&image, nullptr, decoded.rgb.data(), 0, nullptr) == 0) {
    decoded.error = image.message;
  }
  png_image_free(&image);
  return decoded;
}

std::uint32_t BigEndian32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return std::uint32_t{b[at]} << 24 | std::uint32_t{b[at + 1]} << 16 |
         std::uint32_t{b[at + 2]} << 8 | std::uint32_t{b[at + 3]};
}

TEST(EncodePng, IsAn8BitRgbImageOfTheFrameSize) {
  const std::vector<std::uint8_t> file = EncodePng(Picture{}).value();
  // The signature takes 8 bytes and the IHDR chunk 25 (length 4, type 4, data 13, CRC 4), so past
  // 33 bytes the fixed offsets below are all in range.
  ASSERT_GT(file.size(), 33u);
  const std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  EXPECT_EQ(std::memcmp(file.data(), signature, 8), 0);
  EXPECT_EQ(std::string(file.begin() + 12, file.begin() + 16), "IHDR");
  EXPECT_EQ(BigEndian32(file, 16), 176u);
  EXPECT_EQ(BigEndian32(file, 20), 220u);
  EXPECT_EQ(file[24], 8) << "bit depth";
  EXPECT_EQ(file[25], PNG_COLOR_TYPE_RGB);
  EXPECT_EQ(file[28], PNG_INTERLACE_NONE);
}

TEST(EncodePng, DecodesBackToTheExactPixels) {
  const Picture picture = testing::SamplePicture();
  const DecodedPng decoded = Decode(EncodePng(picture).value());
  ASSERT_EQ(decoded.error, "");
  EXPECT_EQ(decoded.width, 176u);
  EXPECT_EQ(decoded.height, 220u);
  const auto rgb = picture.Rgb();
  // std::equal below takes no end for the second range, so the sizes must match first.
  ASSERT_EQ(decoded.rgb.size(), rgb.size());
  EXPECT_TRUE(std::equal(rgb.begin(), rgb.end(), decoded.rgb.begin()));
}

TEST(EncodePng, AScaledPictureDecodesToItsBlocks) {
  const RgbImage scaled = ScalePicture(testing::SamplePicture(), 3);
  const DecodedPng decoded = Decode(EncodePng(scaled.View()).value());
  ASSERT_EQ(decoded.error, "");
  EXPECT_EQ(decoded.width, 528u);
  EXPECT_EQ(decoded.height, 660u);
  EXPECT_EQ(decoded.rgb, scaled.rgb);
}

// Through EncodeImage and a real file, as the window and the command line save it.
TEST(EncodePng, ASavedFileReadsBack) {
  testing::TempDir folder;
  const std::string path = folder.File("shot.png");
  const Picture picture = testing::SamplePicture();
  ASSERT_EQ(FailureText(WriteFileAtomically(path, EncodeImage(picture, ImageFormat::kPng).value())),
            "");
  const DecodedPng decoded = Decode(testing::ReadBytes(path));
  ASSERT_EQ(decoded.error, "");
  EXPECT_TRUE(std::equal(picture.Rgb().begin(), picture.Rgb().end(), decoded.rgb.begin()));
}

}  // namespace
}  // namespace zorvik
