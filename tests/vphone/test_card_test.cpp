// The test card: a real raw screen file that betrays wrong conversions.
#include "vphone/test_card.h"

#include <gtest/gtest.h>

#include <functional>

#include "frame/frame.h"

namespace zorvik::vphone {
namespace {

// The index counts words, not bytes. Each byte is widened to 32 unsigned bits before the shift,
// because a byte promoted to int and shifted by 24 could run into the sign bit. Bytes 01 02 03 04
// give 0x04030201.
std::uint32_t WordAt(const std::vector<std::uint8_t>& card, std::size_t index) {
  return std::uint32_t{card[4 * index]} | std::uint32_t{card[4 * index + 1]} << 8 |
         std::uint32_t{card[4 * index + 2]} << 16 | std::uint32_t{card[4 * index + 3]} << 24;
}

TEST(TestCard, IsARawFrameStoredLeastSignificantByteFirst) {
  const std::vector<std::uint8_t> card = MakeTestCard();
  ASSERT_EQ(card.size(), RawFrameSize);
  // Two calls must give identical bytes, noise included, since other tests compare received data
  // with a freshly made card.
  EXPECT_EQ(card, MakeTestCard());
  // The points include three corners and the start of the second row, which would expose a wrong
  // row length. The last one, (175, 219), is word 219 * 176 + 175 = 38719, the final word of the
  // file.
  for (const auto& [x, y] : {std::pair{0, 0}, {175, 0}, {0, 1}, {40, 50}, {100, 180}, {175, 219}}) {
    EXPECT_EQ(WordAt(card, std::size_t(y) * kFrameWidth + x), TestCardWord(x, y)) << x << "," << y;
  }
}

TEST(TestCard, SetsAndClearsEveryBitOfTheWordInsideTheBorder) {
  std::uint32_t set = 0;
  std::uint32_t clear = 0;
  for (int y = 2; y < kFrameHeight - 2; ++y) {
    for (int x = 2; x < kFrameWidth - 2; ++x) {
      set |= TestCardWord(x, y);
      // OR over the words collects the bits that are 1 somewhere, and OR over the complements
      // those that are 0 somewhere. Both reach all ones only if no bit is constant. The two-pixel
      // border is skipped so that it cannot supply a missing value.
      clear |= ~TestCardWord(x, y);
    }
  }
  EXPECT_EQ(set, 0xFFFFFFFFu);
  EXPECT_EQ(clear, 0xFFFFFFFFu);
}

TEST(TestCard, HasAWhiteBorderAndABlackBarAndAFlatGreyOverNoise) {
  EXPECT_EQ(PixelColor(TestCardWord(0, 100)), 0xFCFCFCu);
  EXPECT_EQ(PixelColor(TestCardWord(175, 219)), 0xFCFCFCu);
  EXPECT_EQ(PixelColor(TestCardWord(160, 50)), 0u);  // the last bar
  std::uint32_t words = 0;
  for (int x = 2; x < kFrameWidth - 2; ++x) {
    EXPECT_EQ(PixelColor(TestCardWord(x, 210)), 0x808080u) << x;
    // XOR with the first word of the row leaves the bits that differ from it, and OR gathers them
    // along the row. The result must be bits 31-24 and 17-16, while the colour stays the same
    // grey.
    words |= TestCardWord(x, 210) ^ TestCardWord(2, 210);
  }
  EXPECT_EQ(words, 0xFF030000u);  // only the unused bits vary there
}

// A conversion that gets any part of the bit layout wrong draws a picture
// that differs from the right one somewhere on the card; so does a frame
// read in the wrong order.
TEST(TestCard, ShowsEveryPlausiblyWrongConversion) {
  using Convert = std::function<std::uint32_t(std::uint32_t)>;
  // These two keep the correct part of the colour, so that a wrong conversion below differs in the
  // part it is named for and in nothing else.
  const auto rightBlue = [](std::uint32_t w) { return PixelColor(w) & 0xFF0000u; };
  const auto redGreen = [](std::uint32_t w) { return PixelColor(w) & 0x00FFFFu; };
  struct Case {
    const char* name;
    Convert convert;
  } cases[] = {
      {"blue from bits 3-0 only",
       [&](std::uint32_t w) { return redGreen(w) | (w & 0xFu) << 20 | (w >> 18 & 3u) << 18; }},
      {"blue from bits 23-20 only",
       [&](std::uint32_t w) { return redGreen(w) | (w & 0xF00000u) | (w >> 18 & 3u) << 18; }},
      {"blue as bits 23-18 in one field",
       [&](std::uint32_t w) { return redGreen(w) | (w & 0xFC0000u); }},
      {"bits 19-18 left out", [&](std::uint32_t w) { return PixelColor(w) & ~0x0C0000u; }},
      {"bits 17-16 taken into blue",
       [&](std::uint32_t w) { return PixelColor(w) | (w >> 16 & 3u) << 16; }},
      {"the top byte as red", [&](std::uint32_t w) { return (PixelColor(w) & ~0xFFu) | w >> 24; }},
      {"red and green swapped",
       [&](std::uint32_t w) {
         const std::uint32_t c = PixelColor(w);
         return rightBlue(w) | (c & 0xFFu) << 8 | (c >> 8 & 0xFFu);
       }},
      {"words read most significant byte first",
       [](std::uint32_t w) {
         // Reverses the four bytes before converting: 0x11223344 becomes 0x44332211.
         return PixelColor((w & 0xFFu) << 24 | (w & 0xFF00u) << 8 | (w >> 8 & 0xFF00u) | w >> 24);
       }},
  };
  for (const Case& c : cases) {
    bool differs = false;
    for (int y = 0; y < kFrameHeight && !differs; ++y) {
      for (int x = 0; x < kFrameWidth && !differs; ++x) {
        const std::uint32_t w = TestCardWord(x, y);
        // One differing pixel is enough to expose the mistake, so both loops stop there.
        differs = c.convert(w) != PixelColor(w);
      }
    }
    EXPECT_TRUE(differs) << c.name;
  }

  // Mirrored either way, or rows one pixel off, it is another picture.
  bool mirroredX = false, mirroredY = false, shifted = false;
  for (int y = 0; y < kFrameHeight; ++y) {
    for (int x = 0; x < kFrameWidth; ++x) {
      const std::uint32_t c = PixelColor(TestCardWord(x, y));
      mirroredX |= c != PixelColor(TestCardWord(kFrameWidth - 1 - x, y));
      mirroredY |= c != PixelColor(TestCardWord(x, kFrameHeight - 1 - y));
      // The column wraps within its row, so the last pixel is compared with the first of the same
      // row and x + 1 stays in range.
      shifted |= c != PixelColor(TestCardWord((x + 1) % kFrameWidth, y));
    }
  }
  EXPECT_TRUE(mirroredX && mirroredY && shifted);
}

}  // namespace
}  // namespace zorvik::vphone
