// Opening stored raw screen files of every awkward size, in real files.
#include "frame/raw_file.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "byte_pattern.h"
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

TEST(LoadRawFile, EachFailureHasItsMessageBoxText) {
  EXPECT_EQ(RawLoadMessage(RawLoadResult::kOk), "");
  EXPECT_EQ(RawLoadMessage(RawLoadResult::kCannotOpen), "Не могу открыть файл!");
  EXPECT_EQ(RawLoadMessage(RawLoadResult::kCannotRead), "Не могу прочитать файл!");
}

}  // namespace
}  // namespace zorvik
