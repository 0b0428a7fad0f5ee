// The picture made larger: every pixel becomes a K x K block of exactly its
// colour, and nothing else changes.
#include "frame/rgb_image.h"

#include <gtest/gtest.h>

namespace zorvik {
namespace {

std::uint32_t At(const RgbImage& image, int x, int y) {
  const std::uint8_t* p =
      image.rgb.data() + (std::size_t(y) * std::size_t(image.width) + std::size_t(x)) * 3;
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16;
}

// Every pixel differs from its neighbours, so that a block shifted by one
// or a smoothed edge shows.
Picture Pattern() {
  Picture picture;
  for (int y = 0; y < kFrameHeight; ++y) {
    for (int x = 0; x < kFrameWidth; ++x) {
      picture.SetPixel(x, y, std::uint32_t(x * 7 + y * 131) * 2654435761u & 0xFFFFFFu);
    }
  }
  return picture;
}

TEST(ScalePicture, EachPixelIsABlockOfItsColour) {
  const Picture picture = Pattern();
  struct Row {
    int factor;
    int k;  // the factor used
  };
  for (const Row row :
       {Row{1, 1}, Row{2, 2}, Row{3, 3}, Row{8, 8}, Row{0, 1}, Row{-5, 1}, Row{9, 8}}) {
    SCOPED_TRACE("factor " + std::to_string(row.factor));
    const RgbImage image = ScalePicture(picture, row.factor);
    ASSERT_EQ(image.width, kFrameWidth * row.k);
    ASSERT_EQ(image.height, kFrameHeight * row.k);
    ASSERT_EQ(image.rgb.size(), std::size_t(image.width) * std::size_t(image.height) * 3);
    int wrong = 0;
    for (int y = 0; y < image.height && wrong < 5; ++y) {
      for (int x = 0; x < image.width && wrong < 5; ++x) {
        if (At(image, x, y) != picture.Pixel(x / row.k, y / row.k)) {
          ADD_FAILURE() << "pixel (" << x << ", " << y << ")";
          ++wrong;
        }
      }
    }
  }
}

TEST(ScalePicture, ThreeTimesIsTheSizeForSlides) {
  const RgbImage image = ScalePicture(Pattern(), 3);
  EXPECT_EQ(image.width, 528);
  EXPECT_EQ(image.height, 660);
  const RgbView view = image.View();
  EXPECT_EQ(view.Row(659) + 528 * 3, image.rgb.data() + image.rgb.size());
}

}  // namespace
}  // namespace zorvik
