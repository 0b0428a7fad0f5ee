/*
 * Computes a fixed picture one pixel word at a time, each word depending on nothing but its
 * coordinates, so every run gives the same bytes. TestCardWord takes off the border, picks a band
 * by row and hands the pixel to that band's painter. MakeTestCard walks the frame and lays the
 * words out as bytes.
 */
#include "vphone/test_card.h"

#include <array>

#include "frame/frame.h"

namespace zorvik::vphone {
namespace {

enum class BlueField { kLow, kHigh, kBoth };

// A colour of 6 bits a channel as a word. Blue's upper four bits go into
// bits 3-0, bits 23-20 or both; its lower two into bits 19-18.
constexpr std::uint32_t Word(std::uint32_t r, std::uint32_t g, std::uint32_t b,
                             BlueField field = BlueField::kBoth) {
  // Blue 22 is binary 010110: the upper four bits give 5, and the lower two, 2, go to bits 19-18
  // whichever field is chosen. Bits 31-24 and 17-16 stay clear, so Bar and Noise can OR patterns
  // of their own into them.
  const std::uint32_t high = (b >> 2) & 0xFu;
  std::uint32_t w = (r & 63u) << 10 | (g & 63u) << 4 | (b & 3u) << 18;
  if (field != BlueField::kHigh) w |= high;
  if (field != BlueField::kLow) w |= high << 20;
  return w;
}
static_assert(PixelColor(Word(63, 0, 0)) == 0x0000FCu);
static_assert(PixelColor(Word(0, 63, 0)) == 0x00FC00u);
// Full blue must decode alike from either field, since Bar and Ramp fill one at a time.
static_assert(PixelColor(Word(0, 0, 63, BlueField::kLow)) == 0xFC0000u);
static_assert(PixelColor(Word(0, 0, 63, BlueField::kHigh)) == 0xFC0000u);

constexpr int kInnerLeft = 2;
constexpr int kInnerWidth = kFrameWidth - 4;

// 5 x 7 letters, one row a byte, the leftmost pixel in bit 4.
using Glyph = std::array<std::uint8_t, 7>;
constexpr std::array<Glyph, 6> kTitle{{
    {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F},  // Z
    {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E},  // O
    {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11},  // R
    {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04},  // V
    {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E},  // I
    {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11},  // K
}};
constexpr int kGlyphScale = 3;
constexpr int kGlyphAdvance = 5 * kGlyphScale + 4;
constexpr int kTitleLeft = (kFrameWidth - (6 * kGlyphAdvance - 4)) / 2;
constexpr int kTitleTop = 5;

bool TitlePixel(int x, int y) {
  const int gx = x - kTitleLeft;
  const int gy = y - kTitleTop;
  // The sign tests must precede the divisions, which truncate toward zero: a gx of -1 would
  // otherwise pass as column 0.
  if (gx < 0 || gy < 0 || gy >= 7 * kGlyphScale) return false;
  const int letter = gx / kGlyphAdvance;
  const int column = (gx % kGlyphAdvance) / kGlyphScale;
  // With an advance of 19, gx 20 is letter 1, column 0, while gx 15 to 18 give columns 5 and 6,
  // the gap behind a letter.
  if (letter >= 6 || column >= 5) return false;
  return (kTitle[letter][gy / kGlyphScale] >> (4 - column) & 1u) != 0;
}

std::uint32_t Title(int x, int y) {
  return TitlePixel(x, y) ? Word(63, 63, 50) : Word(2, 4, 22, BlueField::kLow);
}

std::uint32_t Bar(int x, int y) {
  struct BarColor {
    std::uint32_t r, g, b;
    BlueField field;
  };
  constexpr std::array<BarColor, 8> kBars{{
      {63, 63, 63, BlueField::kBoth},
      {63, 63, 0, BlueField::kBoth},
      {0, 63, 63, BlueField::kLow},
      {0, 63, 0, BlueField::kBoth},
      {63, 0, 63, BlueField::kHigh},
      {63, 0, 0, BlueField::kBoth},
      {0, 0, 63, BlueField::kLow},
      {0, 0, 0, BlueField::kBoth},
  }};
  // x must stay below 176 here, or the index runs past the eight bars.
  const auto bar = static_cast<std::uint32_t>(x / 22);
  const BarColor& c = kBars[bar];
  BlueField field = c.field;
  // The blue bar changes field on every other row, so both fields are seen side by side in one
  // colour.
  if (bar == 6 && y % 2 == 1) field = BlueField::kHigh;
  // Bar 2, for example, gets 3 * 0x1D = 0x57 in its top byte and 3 in bits 17-16.
  const std::uint32_t unused = ((bar + 1) * 0x1Du & 0xFFu) << 24 | ((bar + 1) & 3u) << 16;
  return Word(c.r, c.g, c.b, field) | unused;
}

std::uint32_t Ramp(int x, int y) {
  // Inside the border the quotient runs from 0 to 63, so it fits a channel's six bits.
  const auto level = static_cast<std::uint32_t>((x - kInnerLeft) * 64 / kInnerWidth);
  switch ((y - 90) / 16) {
    case 0:
      return Word(level, 0, 0);
    case 1:
      return Word(0, level, 0);
    case 2:
      return Word(0, 0, level, BlueField::kHigh);
    case 3:
      return Word(0, 0, level, BlueField::kLow);
    default:
      return Word(level, level, level);
  }
}

// Patches 9 pixels wide with a black column between them.
std::uint32_t BitPatch(int x, int firstBit) {
  const int px = x - 8;
  if (px < 0 || px >= 160 || px % 10 == 9) return 0;
  // x = 38 gives px 30, patch 3, hence bit 19 when firstBit is 16. The last patch reaches bit 31,
  // so the 1 has to be unsigned.
  return 1u << (firstBit + px / 10);
}

std::uint32_t Noise(int x, int y) {
  // A fixed linear congruential step per pixel: the same card on every run.
  std::uint32_t seed = static_cast<std::uint32_t>(y * kFrameWidth + x) * 1103515245u + 12345u;
  seed ^= seed >> 13;
  seed *= 0x5BD1E995u;
  const std::uint32_t unused = (seed & 0xFF000000u) | (seed & 0x00030000u);
  return Word(32, 32, 32) | unused;
}

}  // namespace

std::uint32_t TestCardWord(int x, int y) {
  // The painters rely on this test coming first: it keeps x and y within the ranges they divide.
  if (x < 2 || x >= kFrameWidth - 2 || y < 2 || y >= kFrameHeight - 2) return 0xFFFFFFFFu;
  if (y < 28) return Title(x, y);
  if (y < 88) return Bar(x, y);
  if (y >= 90 && y < 170) return Ramp(x, y);
  if (y >= 172 && y < 188) return BitPatch(x, 0);
  if (y >= 189 && y < 205) return BitPatch(x, 16);
  if (y >= 207) return Noise(x, y);
  // The rows between bands, such as 88 and 89, end up here as black separators.
  return 0;
}

std::vector<std::uint8_t> MakeTestCard() {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(RawFrameSize);
  for (int y = 0; y < kFrameHeight; ++y) {
    for (int x = 0; x < kFrameWidth; ++x) {
      const std::uint32_t w = TestCardWord(x, y);
      // Lowest byte first, whatever the host's byte order: 0x12345678 goes out as 78 56 34 12.
      for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<std::uint8_t>(w >> shift));
      }
    }
  }
  return bytes;
}

}  // namespace zorvik::vphone
