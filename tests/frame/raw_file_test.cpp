// Opening stored raw screen files of every awkward size, in real files.
#include "frame/raw_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>

#include "byte_pattern.h"
#include "sys/std_file.h"
#include "temp_dir.h"

namespace zorvik {
namespace {

using testing::Pattern;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

constexpr std::uint8_t kOld = 0xA5;  // what the frame held before

FrameBuffer OldFrame() {
  FrameBuffer frame;
  std::fill(frame.Bytes().begin(), frame.Bytes().end(), kOld);
  return frame;
}

// The bytes read replace the start of the frame; the rest stays as it was.
TEST(LoadRawFile, ReplacesAsMuchOfTheStartAsTheFileHolds) {
  TempDir folder;
  for (std::size_t size : {std::size_t{1}, std::size_t{3}, std::size_t{100}, RawFrameSize - 1,
                           RawFrameSize, RawFrameSize + 1, std::size_t{10} << 20}) {
    const std::string path = folder.File("screen-" + std::to_string(size) + ".raw");
    const std::vector<std::uint8_t> file = Pattern(size);
    WriteBytes(path, file);
    FrameBuffer frame = OldFrame();
    ASSERT_EQ(LoadRawFile(path, frame), RawLoadResult::kOk) << size;

    const std::size_t used = std::min(size, RawFrameSize);
    const auto bytes = frame.Bytes();
    EXPECT_TRUE(std::equal(file.begin(), file.begin() + std::ptrdiff_t(used), bytes.begin()))
        << size;
    EXPECT_TRUE(std::all_of(bytes.begin() + std::ptrdiff_t(used), bytes.end(), [](std::uint8_t b) {
      return b == kOld;
    })) << size;
  }
}

TEST(LoadRawFile, AHundredBytesAreTheFirstTwentyFivePixels) {
  TempDir folder;
  const std::string path = folder.File("short.raw");
  WriteBytes(path, std::vector<std::uint8_t>(100, 0xFF));
  FrameBuffer frame = OldFrame();
  ASSERT_EQ(LoadRawFile(path, frame), RawLoadResult::kOk);
  EXPECT_EQ(frame.Word(24), 0xFFFFFFFFu);
  EXPECT_EQ(frame.Word(25), 0xA5A5A5A5u);
}

TEST(LoadRawFile, WhatCannotBeReadLeavesTheFrameAlone) {
  TempDir folder;
  const std::string empty = folder.File("empty.raw");
  WriteBytes(empty, {});
  const std::filesystem::path directory = folder.Path() / "a folder.raw";
  std::filesystem::create_directory(directory);

  const struct {
    const char* what;
    std::string path;
    RawLoadResult result;
  } cases[] = {
      {"empty file", empty, RawLoadResult::kCannotRead},
      {"missing file", folder.File("missing.raw"), RawLoadResult::kCannotOpen},
      {"in a missing folder", folder.File("none/screen.raw"), RawLoadResult::kCannotOpen},
      {"empty name", "", RawLoadResult::kCannotOpen},
  };
  for (const auto& c : cases) {
    FrameBuffer frame = OldFrame();
    EXPECT_EQ(LoadRawFile(c.path, frame), c.result) << c.what;
    EXPECT_TRUE(std::all_of(frame.Bytes().begin(), frame.Bytes().end(), [](std::uint8_t b) {
      return b == kOld;
    })) << c.what;
  }

  // A folder opens on some systems and not on others; either way it fails.
  FrameBuffer frame = OldFrame();
  EXPECT_NE(LoadRawFile(directory.string(), frame), RawLoadResult::kOk);
  EXPECT_TRUE(std::all_of(frame.Bytes().begin(), frame.Bytes().end(),
                          [](std::uint8_t b) { return b == kOld; }));
}

// What can't be opened says why in the system's words, for a front end
// that shows more than the window's box.
TEST(LoadRawFile, WhatCannotBeOpenedGivesTheSystemsReason) {
  TempDir folder;
  FrameBuffer frame = OldFrame();
  RawFileSize size;
  std::string reason;
  EXPECT_EQ(LoadRawFile(folder.File("missing.raw"), frame, size, reason),
            RawLoadResult::kCannotOpen);
  EXPECT_FALSE(reason.empty());
  reason.clear();
  EXPECT_NE(LoadRawFile(folder.Path().string(), frame, size, reason), RawLoadResult::kOk);
  EXPECT_FALSE(reason.empty());
}

TEST(LoadRawFile, EachFailureHasItsMessageBoxText) {
  constexpr auto kRu = Language::kRussian;
  constexpr auto kEn = Language::kEnglish;
  EXPECT_EQ(RawLoadMessage(RawLoadResult::kOk, kRu), "");
  EXPECT_EQ(RawLoadMessage(RawLoadResult::kCannotOpen, kRu), "Не могу открыть файл!");
  EXPECT_EQ(RawLoadMessage(RawLoadResult::kCannotRead, kRu), "Не могу прочитать файл!");
  EXPECT_EQ(RawLoadMessage(RawLoadResult::kCannotOpen, kEn), "cannot open the file");
  EXPECT_EQ(RawLoadMessage(RawLoadResult::kCannotRead, kEn), "cannot read the file");
}

// The whole file is measured, also past the frame: by counting up to the
// limit, and for an ordinary file beyond it by its size on disk.
TEST(LoadRawFile, GivesTheSizeOfTheWholeFile) {
  TempDir folder;
  for (std::uint64_t size : {std::uint64_t{1}, std::uint64_t{100}, std::uint64_t{RawFrameSize},
                             std::uint64_t{RawFrameSize} + 1, kRawCountLimit + 5}) {
    const std::string path = folder.File("screen.raw");
    WriteBytes(path, {0x11});
    std::filesystem::resize_file(path, size);
    FrameBuffer frame;
    RawFileSize measured;
    ASSERT_EQ(LoadRawFile(path, frame, measured), RawLoadResult::kOk) << size;
    EXPECT_EQ(measured.bytes, size);
    EXPECT_FALSE(measured.atLeast) << size;
  }
}

// A stream (standard input) can't be measured beyond the count: it says so.
TEST(LoadRawStream, CountsAStreamUpToTheLimit) {
  TempDir folder;
  for (std::uint64_t size :
       {std::uint64_t{100}, std::uint64_t{RawFrameSize} * 3 + 7, kRawCountLimit + RawFrameSize}) {
    const std::string path = folder.File("stream.raw");
    WriteBytes(path, Pattern(100));
    std::filesystem::resize_file(path, size);
    const StdFile stream(std::fopen(path.c_str(), "rb"));
    ASSERT_TRUE(stream);
    FrameBuffer frame = OldFrame();
    RawFileSize measured;
    ASSERT_EQ(LoadRawStream(stream.get(), frame, measured), RawLoadResult::kOk);
    const bool beyond = size > kRawCountLimit;
    EXPECT_EQ(measured.atLeast, beyond) << size;
    EXPECT_EQ(measured.bytes, beyond ? kRawCountLimit : size);
    const std::vector<std::uint8_t> start = Pattern(100);
    EXPECT_TRUE(std::equal(start.begin(), start.end(), frame.Bytes().begin()));
  }
}

TEST(PictureKindOf, TellsPictureFilesFromRawFrames) {
  const auto bytes = [](std::string_view text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
  };
  // A bitmap's first 18 bytes: "BM", its size, zero, the offset, the info size.
  std::vector<std::uint8_t> bmp =
      bytes(std::string_view("BM\x36\x5a\x02\0\0\0\0\0"
                             "\x36\0\0\0\x28\0\0\0",
                             18));
  std::vector<std::uint8_t> bmpLike = bmp;
  bmpLike[14] = 0x2A;  // no info header has 42 bytes
  const struct {
    const char* what;
    std::vector<std::uint8_t> start;
    std::optional<std::string_view> kind;
  } cases[] = {
      {"PNG", bytes("\x89PNG\r\n\x1a\n\0\0\0\rIHDR"), "PNG"},
      {"GIF 89a", bytes("GIF89a\xb0\0"), "GIF"},
      {"GIF 87a", bytes("GIF87a"), "GIF"},
      {"JPEG", bytes("\xff\xd8\xff\xe0\0\x10JFIF"), "JPEG"},
      {"BMP", bmp, "BMP"},
      {"a raw frame that starts with B M", bmpLike, std::nullopt},
      {"the test card's first pixels", bytes(std::string_view("\0\xfc\0\0\0\xfc\0\0", 8)),
       std::nullopt},
      {"PNG cut short", bytes("\x89PN"), std::nullopt},
      {"nothing", {}, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PictureKindOf(c.start), c.kind) << c.what;
  }
}

// The count agrees with its number: in Russian 1 and 21 are one, 2-4 and
// 22-24 few, 11-14 many; a count past the limit is "more than", a
// genitive that never changes.
TEST(RawSizeNote, CountsTheBytesInEachLanguage) {
  constexpr auto kRu = Language::kRussian;
  constexpr auto kEn = Language::kEnglish;
  const struct {
    RawFileSize size;
    Language language;
    const char* note;
  } cases[] = {
      {{1, false}, kRu, "Размер файла 1 байт, а не 154880 байт."},
      {{3, false}, kRu, "Размер файла 3 байта, а не 154880 байт."},
      {{12, false}, kRu, "Размер файла 12 байт, а не 154880 байт."},
      {{100, false}, kRu, "Размер файла 100 байт, а не 154880 байт."},
      {{154882, false}, kRu, "Размер файла 154882 байта, а не 154880 байт."},
      {{154912, false}, kRu, "Размер файла 154912 байт, а не 154880 байт."},
      {{kRawCountLimit, true}, kRu, "Размер файла больше 67108864 байт, а не 154880 байт."},
      {{1, false}, kEn, "the file is 1 byte, not 154880."},
      {{100, false}, kEn, "the file is 100 bytes, not 154880."},
      {{kRawCountLimit, true}, kEn, "the file is more than 67108864 bytes, not 154880."},
  };
  for (const auto& c : cases) EXPECT_EQ(RawSizeNote(c.size, c.language), c.note);
}

}  // namespace
}  // namespace zorvik
