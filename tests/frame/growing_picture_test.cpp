// The picture while a capture's file comes in: the new frame over the old
// picture, a word only once it is whole, and the old picture back.
#include "frame/growing_picture.h"

#include <gtest/gtest.h>

#include <vector>

namespace zorvik {
namespace {

// A file whose every word differs, and its picture.
std::vector<std::uint8_t> File(std::size_t size) {
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = std::uint8_t(i * 7 + i / 251);
  return bytes;
}

Picture Whole(const std::vector<std::uint8_t>& file) {
  FrameBuffer frame;
  frame.Load(file);
  Picture picture;
  ConvertFrame(frame, picture);
  return picture;
}

// An old picture that no frame gives: a colour of its own a row.
Picture Before() {
  Picture picture;
  for (int y = 0; y < kFrameHeight; ++y) {
    for (int x = 0; x < kFrameWidth; ++x) picture.SetPixel(x, y, 0x010203u * std::uint32_t(y));
  }
  return picture;
}

// The first pixel at which `shown` is not `expected`'s up to `pixels` and
// `before`'s after them; -1 when none.
int Mismatch(const Picture& shown, const Picture& expected, const Picture& before, int pixels) {
  for (int i = 0; i < int(kFramePixels); ++i) {
    const int x = i % kFrameWidth;
    const int y = i / kFrameWidth;
    const Picture& from = i < pixels ? expected : before;
    if (shown.Pixel(x, y) != from.Pixel(x, y)) return i;
  }
  return -1;
}

// Chunks of the transfer's size and of sizes that cut words apart: every
// whole word is drawn as it comes, a cut one with the chunk that ends it,
// and the rows reported are those that changed.
TEST(GrowingPicture, DrawsEachWholeWordOverThePictureBefore) {
  const std::vector<std::uint8_t> file = File(RawFrameSize);
  const Picture expected = Whole(file);
  for (const std::size_t chunk : {std::size_t{1000}, std::size_t{7}, std::size_t{704}}) {
    SCOPED_TRACE(chunk);
    GrowingPicture growing;
    growing.Start(Before());
    for (std::size_t offset = 0; offset < file.size(); offset += chunk) {
      const std::size_t size = std::min(chunk, file.size() - offset);
      const std::optional<RowSpan> rows =
          growing.Add(std::int64_t(offset), std::span(file).subspan(offset, size));
      const int whole = int((offset + size) / 4);
      ASSERT_EQ(Mismatch(growing.Shown(), expected, Before(), whole), -1) << "at " << offset;
      if (whole == int(offset / 4)) {
        EXPECT_FALSE(rows.has_value());
        continue;
      }
      ASSERT_TRUE(rows.has_value());
      EXPECT_EQ(rows->first, int(offset / 4) / kFrameWidth);
      EXPECT_EQ(rows->last, (whole - 1) / kFrameWidth);
    }
  }
}

// Bytes past the frame draw nothing; a file that starts again shows the
// picture before; the picture before is kept for a capture that fails.
TEST(GrowingPicture, NothingPastTheFrameAndThePictureBeforeComesBack) {
  const std::vector<std::uint8_t> file = File(RawFrameSize + 1000);
  GrowingPicture growing;
  growing.Start(Before());
  EXPECT_TRUE(growing.Add(0, std::span(file).first(RawFrameSize)).has_value());
  EXPECT_FALSE(growing.Add(std::int64_t(RawFrameSize), std::span(file).last(1000)).has_value());
  EXPECT_FALSE(growing.Add(-4, std::span(file).first(4)).has_value());
  EXPECT_EQ(Mismatch(growing.Shown(), Whole(file), Before(), int(kFramePixels)), -1);

  const Picture before = Before();
  growing.Restart();
  EXPECT_EQ(Mismatch(growing.Shown(), before, before, 0), -1);
  growing.Add(0, std::span(file).first(704));
  EXPECT_EQ(Mismatch(growing.Shown(), Whole(file), before, kFrameWidth), -1);
  EXPECT_EQ(Mismatch(growing.Before(), before, before, 0), -1);
}

}  // namespace
}  // namespace zorvik
