// The pixel word's colour, the frame's layout and the picture it is drawn into.
#include "frame/frame.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace zorvik {
namespace {

// Checks three steps that build on each other: PixelColor turns a 32-bit word into a colour,
// FrameBuffer holds such words as bytes, and ConvertFrame draws them into a Picture, word y *
// kFrameWidth + x at pixel (x, y). Split takes a 0x00BBGGRR colour apart into an Rgb, whose
// equality and stream output make a failed comparison show its channels. Fixed examples are backed
// by random words from fixed seeds, so a failure comes back on the next run.
struct Rgb {
  std::uint32_t r, g, b;
  bool operator==(const Rgb&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Rgb& c) {
  return out << std::hex << "r=" << c.r << " g=" << c.g << " b=" << c.b;
}

Rgb Split(std::uint32_t color) { return {color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF}; }

// Both ends are included: Bits(9, 4) sets bits 4 to 9, 0x3F0. Bits must stay within 0 to 31, since
// shifting a 32-bit value further is undefined.
std::uint32_t Bits(int high, int low) {
  std::uint32_t mask = 0;
  for (int bit = low; bit <= high; ++bit) mask |= 1u << bit;
  return mask;
}

TEST(PixelColor, DocumentedExamples) {
  const struct {
    const char* bits;
    std::uint32_t word;
    Rgb color;
  } cases[] = {
      {"none", 0, {0, 0, 0}},
      {"all 32", 0xFFFFFFFFu, {0xFC, 0xFC, 0xFC}},
      {"15-10", Bits(15, 10), {0xFC, 0, 0}},
      {"9-4", Bits(9, 4), {0, 0xFC, 0}},
      {"3-0", Bits(3, 0), {0, 0, 0xF0}},
      {"23-20", Bits(23, 20), {0, 0, 0xF0}},
      {"19-18", Bits(19, 18), {0, 0, 0x0C}},
      {"15-0", Bits(15, 0), {0xFC, 0xFC, 0xF0}},
      {"17-16", Bits(17, 16), {0, 0, 0}},
      {"31-24", Bits(31, 24), {0, 0, 0}},
      // Blue's two fields are OR-ed, not added or shifted as one.
      {"3 and 23", (1u << 3) | (1u << 23), {0, 0, 0x80}},
      {"0 and 21", (1u << 0) | (1u << 21), {0, 0, 0x30}},
  };
  for (const auto& c : cases) EXPECT_EQ(Split(PixelColor(c.word)), c.color) << c.bits;
}

// The bit table read literally, one bit at a time, for random words.
TEST(PixelColor, FollowsTheBitTableForAnyWord) {
  std::mt19937 random(5);
  for (int i = 0; i < 20000; ++i) {
    const std::uint32_t w = static_cast<std::uint32_t>(random());
    const auto bit = [w](int n) { return (w >> n) & 1u; };
    Rgb expected{0, 0, 0};
    // Bit 10 goes to red's bit 2 and bit 15 to its bit 7. The two lowest bits stay zero, so a full
    // channel is 0x3F << 2 = 0xFC, not 0xFF.
    for (int k = 0; k < 6; ++k) expected.r |= bit(10 + k) << (2 + k);
    for (int k = 0; k < 6; ++k) expected.g |= bit(4 + k) << (2 + k);
    // Bits 0 to 3 and 20 to 23 share blue's upper four bits, and either one sets them: bits 0 and
    // 21 together give 0x10 | 0x20 = 0x30.
    for (int k = 0; k < 4; ++k) expected.b |= (bit(k) | bit(20 + k)) << (4 + k);
    // These two fill blue's bits 2 and 3. Bits 16, 17 and 24 to 31 are used in no step here, so
    // they must not change the colour.
    expected.b |= bit(18) << 2 | bit(19) << 3;
    ASSERT_EQ(Split(PixelColor(w)), expected) << std::hex << w;
  }
}

// The offset counts bytes, so callers pass four times the word's index. Shifting writes the low
// byte first whatever the byte order of the machine.
void PutWord(FrameBuffer& frame, std::size_t offset, std::uint32_t w) {
  for (int i = 0; i < 4; ++i) frame.Bytes()[offset + std::size_t(i)] = std::uint8_t(w >> (8 * i));
}

TEST(FrameBuffer, WordsAreLittleEndianAndLoadClearsTheRest) {
  FrameBuffer frame;
  EXPECT_EQ(frame.Bytes().size(), RawFrameSize);
  for (std::uint8_t b : frame.Bytes()) ASSERT_EQ(b, 0);

  PutWord(frame, 4 * 7, 0x11223344u);
  EXPECT_EQ(frame.Bytes()[4 * 7], 0x44);
  EXPECT_EQ(frame.Word(7), 0x11223344u);

  // Filled with a non-zero value, so that anything the short load fails to clear shows.
  std::fill(frame.Bytes().begin(), frame.Bytes().end(), std::uint8_t{0xEE});
  const std::vector<std::uint8_t> data = {1, 2, 3, 4, 5};
  frame.Load(data);
  EXPECT_EQ(frame.Word(0), 0x04030201u);
  // Only the fifth byte reaches word 1, as its low byte; the other three must have been cleared.
  EXPECT_EQ(frame.Word(1), 0x00000005u);
  EXPECT_EQ(frame.Word(kFramePixels - 1), 0u);

  // Longer data stop at the end of the frame.
  std::vector<std::uint8_t> longer(RawFrameSize + 100, 0x77);
  // The last byte that fits is the odd one out and lands in the top of the last word, so the check
  // shows the copy reaches exactly the frame's end.
  longer[RawFrameSize - 1] = 0x12;
  frame.Load(longer);
  EXPECT_EQ(frame.Word(kFramePixels - 1), 0x12777777u);

  frame.Clear();
  for (std::uint8_t b : frame.Bytes()) ASSERT_EQ(b, 0);
}

TEST(Picture, StartsWhiteAndHoldsWhatIsSet) {
  Picture picture;
  EXPECT_EQ(picture.Rgb().size(), kFramePixels * 3);
  for (std::uint8_t b : picture.Rgb()) ASSERT_EQ(b, 0xFF);

  picture.SetPixel(3, 2, 0x00332211u);
  EXPECT_EQ(picture.Pixel(3, 2), 0x00332211u);
  // Three bytes a pixel, so x = 3 starts 9 bytes into the row.
  const std::uint8_t* p = picture.Row(2) + 3 * 3;
  EXPECT_EQ(p[0], 0x11);  // R G B in that order
  EXPECT_EQ(p[1], 0x22);
  EXPECT_EQ(p[2], 0x33);
  EXPECT_EQ(picture.Pixel(4, 2), 0x00FFFFFFu);

  // Off the picture nothing is drawn and nothing is read.
  picture.SetPixel(-1, 0, 0);
  picture.SetPixel(kFrameWidth, 0, 0);
  picture.SetPixel(0, kFrameHeight, 0);
  // Zero is told apart from the white that an untouched pixel would give.
  EXPECT_EQ(picture.Pixel(kFrameWidth, 0), 0u);

  picture.FillWhite();
  for (std::uint8_t b : picture.Rgb()) ASSERT_EQ(b, 0xFF);
}

TEST(ConvertFrame, WordPositionsAreThePixelsOfTheScreen) {
  FrameBuffer frame;
  PutWord(frame, 0, Bits(15, 10));                // top left: red
  // The frame is 176 words wide: word 175 ends the first row, 176 starts the second, and 176 * 100
  // + 50 is x = 50, y = 100.
  PutWord(frame, 4 * 175, Bits(9, 4));            // top right: green
  PutWord(frame, 4 * 176, Bits(3, 0));            // second row, first pixel: blue
  PutWord(frame, RawFrameSize - 4, 0xFFFFFFFFu);  // bottom right
  PutWord(frame, 4 * (176 * 100 + 50), Bits(19, 18));

  Picture picture;
  ConvertFrame(frame, picture);
  EXPECT_EQ(picture.Pixel(0, 0), 0x0000FCu);
  EXPECT_EQ(picture.Pixel(175, 0), 0x00FC00u);
  EXPECT_EQ(picture.Pixel(0, 1), 0xF00000u);
  EXPECT_EQ(picture.Pixel(175, 219), 0xFCFCFCu);
  EXPECT_EQ(picture.Pixel(50, 100), 0x0C0000u);
  // Every other pixel is a zero word: black, not the picture's white.
  EXPECT_EQ(picture.Pixel(1, 0), 0u);
  EXPECT_EQ(picture.Pixel(174, 219), 0u);
}

TEST(ConvertFrame, EveryPixelIsItsWordsColour) {
  FrameBuffer frame;
  std::mt19937 random(11);
  for (std::uint8_t& b : frame.Bytes()) b = static_cast<std::uint8_t>(random());
  Picture picture;
  ConvertFrame(frame, picture);
  for (int y = 0; y < kFrameHeight; ++y) {
    for (int x = 0; x < kFrameWidth; ++x) {
      ASSERT_EQ(picture.Pixel(x, y), PixelColor(frame.Word(std::size_t(y) * kFrameWidth + x)))
          << x << "," << y;
    }
  }
}

TEST(ConvertFrame, AFrameOfAllOnesIsNotPureWhite) {
  FrameBuffer frame;
  std::fill(frame.Bytes().begin(), frame.Bytes().end(), std::uint8_t{0xFF});
  Picture picture;
  ConvertFrame(frame, picture);
  // Blue reaches the same value as the others by another way: 0xF0 from its shared bits, 0x0C from
  // bits 18 and 19.
  for (std::uint8_t b : picture.Rgb()) ASSERT_EQ(b, 0xFC);
}

}  // namespace
}  // namespace zorvik
