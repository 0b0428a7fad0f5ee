// Choosing the image format and writing files so that none is ever half-written.
#include "frame/file_output.h"

#include <gtest/gtest.h>

#include "temp_folder.h"

namespace zorvik {
namespace {

using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

// Checks how a path's extension selects an image format, that each format gives bytes with its own
// signature, and that WriteFileAtomically puts the whole content under the path or reports why
// not. The writer answers with text, where an empty string means success. The writing tests work
// in a TempFolder of their own, and two of them list its names at the end, which shows up any file
// left beside the expected entry.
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
  for (const auto& c : cases) EXPECT_EQ(FormatForPath(c.path), c.format) << c.path;
}

TEST(EncodeImage, GivesTheChosenFormat) {
  const std::vector<std::uint8_t> bmp = EncodeImage(Picture{}, ImageFormat::kBmp);
  const std::vector<std::uint8_t> png = EncodeImage(Picture{}, ImageFormat::kPng);
  ASSERT_GE(bmp.size(), 2u);
  ASSERT_GE(png.size(), 4u);
  EXPECT_EQ(std::string(bmp.begin(), bmp.begin() + 2), "BM");
  // The first byte of a PNG signature is 0x89, no letter, so the readable part is bytes 1 to 3.
  EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
}

TEST(WriteFileAtomically, CreatesOrReplacesAndLeavesNothingElse) {
  TempFolder folder;
  const std::string path = folder.File("picture.bmp");
  const std::vector<std::uint8_t> first(1000, 'a');
  ASSERT_EQ(WriteFileAtomically(path, first), "");
  EXPECT_EQ(ReadBytes(path), first);

  // A longer file replaced by a shorter one keeps nothing of the old.
  const std::vector<std::uint8_t> second = {'b', 'c', 'd'};
  ASSERT_EQ(WriteFileAtomically(path, second), "");
  EXPECT_EQ(ReadBytes(path), second);

  // Empty content is still a write: the file stays, with no bytes in it.
  ASSERT_EQ(WriteFileAtomically(path, {}), "");
  EXPECT_TRUE(ReadBytes(path).empty());
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"picture.bmp"});
}

TEST(WriteFileAtomically, FailuresNameThePathAndTheReasonAndLeaveNothing) {
  TempFolder folder;
  const std::filesystem::path directory = folder.Path() / "taken";
  std::filesystem::create_directory(directory);
  const std::vector<std::uint8_t> bytes(10, 'x');

  const std::string missing = folder.File("no-such-folder/x.bmp");
  const std::string error = WriteFileAtomically(missing, bytes);
  // Searching backwards from position 0 can match only at the start, so this tests a prefix. The
  // reason after it is the system's wording, so the next check asks only that there is one.
  EXPECT_EQ(error.rfind("cannot write " + missing + ": ", 0), 0u) << error;
  EXPECT_GT(error.size(), ("cannot write " + missing + ": ").size()) << error;
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "no-such-folder"));

  // A folder in the way is not replaced.
  const std::string onFolder = WriteFileAtomically(directory.string(), bytes);
  EXPECT_EQ(onFolder.rfind("cannot write " + directory.string() + ": ", 0), 0u) << onFolder;
  EXPECT_TRUE(std::filesystem::is_directory(directory));
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"taken"});
}

TEST(WriteFileAtomically, WritesALargeFileWhole) {
  TempFolder folder;
  const std::string path = folder.File("big.raw");
  std::vector<std::uint8_t> bytes(5u << 20);
  // Mixing in i >> 9 makes neighbouring 512-byte blocks differ, so one written twice or swapped
  // with the next is noticed: byte 0 is 0, byte 512 is 1.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i ^ (i >> 9));
  WriteBytes(path, {1, 2, 3});
  ASSERT_EQ(WriteFileAtomically(path, bytes), "");
  EXPECT_EQ(ReadBytes(path), bytes);
}

}  // namespace
}  // namespace zorvik
