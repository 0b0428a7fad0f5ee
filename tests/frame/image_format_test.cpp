// Choosing the image format by name and encoding the picture in it.
#include "frame/image_format.h"

#include <gtest/gtest.h>

#include "failure_text.h"

namespace zorvik {
namespace {

using testing::FailureText;

// Checks that a path's extension selects the image format, and that EncodeImage gives bytes
// starting with the signature of the format asked for.
TEST(FormatForPath, GoesByTheExtensionInAnyLetterCase) {
  const struct {
    const char* path;
    std::optional<ImageFormat> format;
  } cases[] = {
      {"shot.png", ImageFormat::kPng},
      {"SHOT.PNG", ImageFormat::kPng},
      {"/a/b.c/shot.bmp", ImageFormat::kBmp},
      {"C:\\Pictures\\shot.BmP", ImageFormat::kBmp},
      {"shot", std::nullopt},
      {"shot.jpg", std::nullopt},
      {"shot.png.bak", std::nullopt},
      {"shot.pngx", std::nullopt},
      {"folder.png/shot", std::nullopt},
      {"folder.bmp\\shot", std::nullopt},
      {"", std::nullopt},
  };
  // Both kinds of slash end a folder's name, so a dot before one doesn't count; after it, only the
  // last extension does, which makes shot.png.bak no PNG.
  for (const auto& c : cases) EXPECT_EQ(FormatForPath(c.path), c.format) << c.path;
}

TEST(EncodeImage, GivesTheChosenFormat) {
  const Result<std::vector<std::uint8_t>> bmpImage = EncodeImage(Picture{}, ImageFormat::kBmp);
  const Result<std::vector<std::uint8_t>> pngImage = EncodeImage(Picture{}, ImageFormat::kPng);
  // Asserted before the values are taken out below. The references made there point into these
  // results and need them to stay alive.
  ASSERT_EQ(FailureText(bmpImage), "");
  ASSERT_EQ(FailureText(pngImage), "");
  const std::vector<std::uint8_t>& bmp = *bmpImage;
  const std::vector<std::uint8_t>& png = *pngImage;
  ASSERT_GE(bmp.size(), 2u);
  ASSERT_GE(png.size(), 4u);
  EXPECT_EQ(std::string(bmp.begin(), bmp.begin() + 2), "BM");
  EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
}

}  // namespace
}  // namespace zorvik
