// A stored raw screen file of any content and length: loaded into a frame
// that already holds another picture, converted, and written as BMP and PNG.
// The PNG is read back with libpng and must give the picture again.
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

#include "frame/bmp_writer.h"
#include "frame/frame.h"
#include "frame/frame_texts.h"
#include "frame/png_writer.h"
#include "frame/raw_file.h"
#include "require.h"
#include "temp_file.h"

namespace {

using namespace zorvik;

// Not zero, so a loader that cleared the rest of the frame would be caught.
constexpr std::uint8_t kEarlier = 0xA5;  // what the frame held before
// The 14-byte file header and the 40-byte info header; 24-bit pixels need no palette.
constexpr std::size_t kBmpHeader = 54;
constexpr std::size_t kRowBytes = std::size_t{kFrameWidth} * 3;  // 528: no padding

// After a 10-byte file, the frame must hold those 10 bytes and then 0xA5 to its end.
void CheckLoad(std::span<const std::uint8_t> file, const FrameBuffer& frame, RawLoadResult result) {
  const auto bytes = frame.Bytes();
  if (file.empty()) {
    Require(result == RawLoadResult::kCannotRead, "an empty file can't be read");
    Require(RawLoadMessage(result, Language::kRussian) ==
                Text(FrameText::kCannotReadFile, Language::kRussian),
            "the message for an empty file");
    Require(std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == kEarlier; }),
            "an empty file leaves the frame as it was");
    return;
  }
  Require(result == RawLoadResult::kOk && RawLoadMessage(result, Language::kRussian).empty(),
          "a file that reads");
  // A file longer than the frame is compared only as far as the frame goes; the range checked for
  // old bytes is then empty and passes.
  const std::size_t n = std::min(file.size(), RawFrameSize);
  Require(std::equal(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(n), bytes.begin()),
          "the frame starts with the file");
  Require(std::all_of(bytes.begin() + static_cast<std::ptrdiff_t>(n), bytes.end(),
                      [](std::uint8_t b) { return b == kEarlier; }),
          "the frame behind a short file keeps what it held");
}

void CheckPicture(const FrameBuffer& frame, const Picture& picture) {
  for (int y = 0; y < kFrameHeight; ++y) {
    for (int x = 0; x < kFrameWidth; ++x) {
      // Words run row by row from the top left: pixel (3, 2) comes from word 2 x 176 + 3 = 355.
      const std::size_t index = std::size_t(y) * kFrameWidth + std::size_t(x);
      Require(picture.Pixel(x, y) == PixelColor(frame.Word(index)), "each pixel by the bit table");
    }
  }
}

void CheckBmp(const Picture& picture) {
  const std::vector<std::uint8_t> bmp = EncodeBmp(picture);
  Require(bmp.size() == kBmpHeader + kRowBytes * kFrameHeight, "a 176 x 220 x 24 bitmap");
  Require(bmp[0] == 'B' && bmp[1] == 'M', "a bitmap's signature");
  // Bottom-up rows of blue, green, red.
  for (int y = 0; y < kFrameHeight; ++y) {
    // The top row of the picture is stored last, at 54 + 219 x 528 = 115686.
    const std::uint8_t* row =
        bmp.data() + kBmpHeader + std::size_t(kFrameHeight - 1 - y) * kRowBytes;
    for (int x = 0; x < kFrameWidth; ++x) {
      const std::uint32_t c = picture.Pixel(x, y);
      const std::uint8_t* p = row + std::size_t(x) * 3;
      // A pixel keeps red in its low byte, so 0x112233 must appear in the file as 11 22 33, blue
      // first.
      Require(p[0] == ((c >> 16) & 0xFF) && p[1] == ((c >> 8) & 0xFF) && p[2] == (c & 0xFF),
              "the bitmap holds the picture");
    }
  }
}

void CheckPng(const Picture& picture) {
  const std::vector<std::uint8_t> png = EncodePng(picture).value();
  png_image image{};
  // libpng's simplified reader refuses an image whose version isn't set, and wants the other
  // fields zeroed before the read begins.
  image.version = PNG_IMAGE_VERSION;
  Require(png_image_begin_read_from_memory(&image, png.data(), png.size()) != 0,
          "libpng reads the PNG");
  Require(image.width == kFrameWidth && image.height == kFrameHeight, "a 176 x 220 PNG");
  // Reading the header sets the format to the file's own, so RGB is chosen after it, and before
  // PNG_IMAGE_SIZE, which depends on it: 176 x 220 x 3 = 116160 bytes.
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  // A row stride of 0 means rows packed without gaps, as the comparison below needs.
  Require(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) != 0,
          "libpng decodes the PNG");
  // With both ends given, a difference in length fails as well.
  Require(std::equal(rgb.begin(), rgb.end(), picture.Rgb().begin(), picture.Rgb().end()),
          "the PNG holds the picture");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> file(data, size);
  const std::string& path = fuzz::ScratchPath(".raw");
  fuzz::WriteScratch(path, file);

  FrameBuffer frame;
  // The fill must come before the load, since CheckLoad looks for these bytes wherever the file
  // didn't reach.
  std::fill(frame.Bytes().begin(), frame.Bytes().end(), kEarlier);
  // The frame is passed by reference, so the check sees it as the load left it. An empty file goes
  // on too, and the earlier picture is converted and encoded.
  CheckLoad(file, frame, LoadRawFile(path, frame));

  Picture picture;
  ConvertFrame(frame, picture);
  CheckPicture(frame, picture);
  CheckBmp(picture);
  CheckPng(picture);
  return 0;
}
