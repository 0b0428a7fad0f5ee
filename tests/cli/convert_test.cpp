// zorvik-cli convert: stored raw files into pictures, read back by a real
// decoder, loaded as the window opens a raw file but each into a fresh frame.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli_fixture.h"

namespace zorvik::testing {
namespace {

std::span<const std::uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

DecodedImage Decoded(const std::string& path) {
  std::string why;
  const std::vector<std::uint8_t> bytes = ReadFileBytes(path);
  std::optional<DecodedImage> image =
      path.ends_with(".png") ? DecodePng(bytes, why) : DecodeBmp(bytes, why);
  EXPECT_TRUE(image) << path << ": " << why;
  return image ? *image : DecodedImage{};
}

class ConvertTest : public ::testing::Test {
 protected:
  std::string Raw(const std::string& name, std::span<const std::uint8_t> bytes) {
    const std::string path = dir_.File(name);
    WriteFileBytes(path, bytes);
    return path;
  }
  TempDir dir_;
};

TEST_F(ConvertTest, OneRawBesideItselfOrToTheNamedFile) {
  const std::string raw = Raw("screenshot.raw", TestCardBytes());
  const CliResult beside = RunCli({"convert", raw});
  ASSERT_EQ(beside.exitCode, 0) << Printed(beside);
  EXPECT_EQ(beside.out, dir_.File("screenshot.png") + "\n");
  EXPECT_EQ(CompareImages(Decoded(dir_.File("screenshot.png")), TestCardPicture()), "");

  const CliResult named = RunCli({"convert", raw, "-o", dir_.File("card.BMP")});
  ASSERT_EQ(named.exitCode, 0) << Printed(named);
  EXPECT_EQ(named.out, dir_.File("card.BMP") + "\n");
  EXPECT_EQ(CompareImages(Decoded(dir_.File("card.BMP")), TestCardPicture()), "");
}

TEST_F(ConvertTest, ShortFileFillsTheStartOfABlackFrameLongFileItsFirstFrame) {
  const std::vector<std::uint8_t> white(100, 0xFF);
  std::vector<std::uint8_t> longer = TestCardBytes();
  longer.resize(longer.size() + 4096, 0x5A);
  const std::string shortRaw = Raw("short.raw", white);
  const std::string longRaw = Raw("long.raw", longer);

  const CliResult result = RunCli({"convert", shortRaw, longRaw});
  ASSERT_EQ(result.exitCode, 0) << Printed(result);
  EXPECT_EQ(result.err, "");

  // 25 words of all ones: (0xFC, 0xFC, 0xFC), not white; the rest black.
  DecodedImage expected;
  expected.width = kFrameWidth;
  expected.height = kFrameHeight;
  expected.rgb.assign(kFramePixels * 3, 0);
  std::fill_n(expected.rgb.begin(), 25 * 3, 0xFC);
  EXPECT_EQ(CompareImages(Decoded(dir_.File("short.png")), expected), "");
  EXPECT_EQ(CompareImages(Decoded(dir_.File("long.png")), TestCardPicture()), "");
}

TEST_F(ConvertTest, SeveralIntoAFolderGoOnPastTheFilesThatFail) {
  const std::string good = Raw("a.raw", TestCardBytes());
  const std::string empty = Raw("empty.raw", {});
  const std::string missing = dir_.File("missing.raw");
  const std::string other = Raw("b.raw", TestCardBytes());
  std::filesystem::create_directory(dir_.Path() / "out");

  const CliResult result =
      RunCli({"convert", good, empty, missing, other, "-o", dir_.File("out"), "--format", "bmp"});
  EXPECT_EQ(result.exitCode, 1) << Printed(result);
  EXPECT_NE(result.err.find(empty + ": Не могу прочитать файл!\n"), std::string::npos)
      << Printed(result);
  EXPECT_NE(result.err.find(missing + ": Не могу открыть файл!\n"), std::string::npos)
      << Printed(result);
  EXPECT_EQ(result.out, dir_.File("out/a.bmp") + "\n" + dir_.File("out/b.bmp") + "\n");
  EXPECT_EQ(CompareImages(Decoded(dir_.File("out/a.bmp")), TestCardPicture()), "");
  EXPECT_EQ(CompareImages(Decoded(dir_.File("out/b.bmp")), TestCardPicture()), "");
  EXPECT_FALSE(std::filesystem::exists(dir_.File("out/empty.bmp")));
  EXPECT_FALSE(std::filesystem::exists(dir_.File("out/missing.bmp")));
}

TEST_F(ConvertTest, DashWritesThePngToStandardOutput) {
  const CliResult result = RunCli({"convert", Raw("card.raw", TestCardBytes()), "-o", "-"});
  ASSERT_EQ(result.exitCode, 0) << Printed(result);
  std::string why;
  const std::optional<DecodedImage> image = DecodePng(AsBytes(result.out), why);
  ASSERT_TRUE(image) << why;
  EXPECT_EQ(CompareImages(*image, TestCardPicture()), "");
}

TEST_F(ConvertTest, NamesThatCantBeUsedAreUsageErrorsAndNothingIsWritten) {
  const std::string raw = Raw("card.raw", TestCardBytes());
  const std::string notFolder = Raw("file.txt", AsBytes("x"));
  struct Row {
    std::vector<std::string> args;
    std::string message;
  };
  const Row rows[] = {
      {{"convert", raw, "-o", dir_.File("card.gif")},
       "zorvik-cli: cannot tell the image format of '" + dir_.File("card.gif") +
           "': name it .png or .bmp"},
      {{"convert", raw, "-o", dir_.File("card.png"), "--format", "bmp"},
       "zorvik-cli: --format disagrees with the extension of '" + dir_.File("card.png") + "'"},
      {{"convert", raw, raw, "-o", notFolder},
       "zorvik-cli: with several raw files -o names a folder, and '" + notFolder + "' is none"},
  };
  for (const Row& row : rows) {
    const CliResult result = RunCli(row.args);
    EXPECT_EQ(result.exitCode, 2) << Printed(result);
    EXPECT_NE(result.err.find(row.message), std::string::npos) << Printed(result);
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.Path()), {}), 2);
}

TEST_F(ConvertTest, ARawFileNamedPngIsNotReplacedByItsPicture) {
  const std::string raw = Raw("odd.png", TestCardBytes());
  const CliResult result = RunCli({"convert", raw});
  EXPECT_EQ(result.exitCode, 1) << Printed(result);
  EXPECT_EQ(ReadFileBytes(raw), TestCardBytes());
}

}  // namespace
}  // namespace zorvik::testing
