// The raw screen frame: 176 x 220 pixels of one little-endian 32-bit word
// each, no header; and the 24-bit picture it is drawn into.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zorvik {

inline constexpr int kFrameWidth = 176;
inline constexpr int kFrameHeight = 220;
inline constexpr std::size_t kFramePixels = std::size_t{kFrameWidth} * kFrameHeight;
inline constexpr std::size_t RawFrameSize = kFramePixels * 4;  // 154880

// The current frame; zeroed when allocated. Nothing writes past its
// RawFrameSize bytes.
class FrameBuffer {
 public:
  FrameBuffer() : bytes_(RawFrameSize, 0) {}
  std::span<std::uint8_t> Bytes() { return bytes_; }
  std::span<const std::uint8_t> Bytes() const { return bytes_; }
  // The word of pixel `index` (176 * y + x), least significant byte first.
  std::uint32_t Word(std::size_t index) const;
  void Clear();
  // Clears the frame, then copies the start of `data` (at most RawFrameSize bytes).
  void Load(std::span<const std::uint8_t> data);

 private:
  std::vector<std::uint8_t> bytes_;
};

// A pixel word's colour in the Windows layout 0x00BBGGRR. Blue gathers bits
// 3-0 and 23-20 (OR-ed) into its bits 7-4, and bits 19-18 into bits 3-2.
constexpr std::uint32_t PixelColor(std::uint32_t w) {
  return ((w >> 8) & 0xFCu) | ((w << 6) & 0xFC00u) | ((w | (w << 20)) & 0xFC0000u);
}

// 176 x 220, 24 bits a pixel, top row first, R G B per pixel; white at first.
class Picture {
 public:
  Picture() : rgb_(kFramePixels * 3, 0xFF) {}
  void FillWhite();
  void SetPixel(int x, int y, std::uint32_t color);  // color in 0x00BBGGRR
  std::uint32_t Pixel(int x, int y) const;           // 0x00BBGGRR
  std::span<const std::uint8_t> Rgb() const { return rgb_; }
  const std::uint8_t* Row(int y) const { return rgb_.data() + std::size_t(y) * kFrameWidth * 3; }

 private:
  std::vector<std::uint8_t> rgb_;
};

// ShowFrame's conversion: the whole picture from the frame, pixel by pixel.
void ConvertFrame(const FrameBuffer& frame, Picture& picture);

}  // namespace zorvik
