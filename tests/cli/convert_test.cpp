// zorvik-cli convert: stored raw files into pictures, read back by a real
// decoder, loaded as the window opens a raw file but each into a fresh frame.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli_fixture.h"

namespace zorvik::testing {
namespace {

// The span only looks at the text, which has to outlive it; nothing is copied.
std::span<const std::uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The decoder follows the exact ending ".png", and every other name, card.BMP among them, goes to
// the BMP decoder. A failure is recorded with EXPECT because ASSERT cannot be used in a function
// that returns a value; the empty image returned then lets the test go on.
DecodedImage Decoded(const std::string& path) {
  std::string why;
  const std::vector<std::uint8_t> bytes = ReadFileBytes(path);
  std::optional<DecodedImage> image =
      path.ends_with(".png") ? DecodePng(bytes, why) : DecodeBmp(bytes, why);
  EXPECT_TRUE(image) << path << ": " << why;
  return image ? *image : DecodedImage{};
}

// GoogleTest makes a new fixture object for each test, so each starts with a folder of its own and
// may reuse names such as card.raw.
class ConvertTest : public ::testing::Test {
 protected:
  // Gives back the full path, ready to be an argument, since the program runs in the tests'
  // working directory and not in this folder.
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
  // Without -o the picture takes the raw file's name and folder with the extension changed, and
  // its path is the only line on standard output.
  EXPECT_EQ(beside.out, dir_.File("screenshot.png") + "\n");
  EXPECT_EQ(CompareImages(Decoded(dir_.File("screenshot.png")), TestCardPicture()), "");

  // The extension chooses the format whatever its case, and the name is printed and created as it
  // was typed.
  const CliResult named = RunCli({"convert", raw, "-o", dir_.File("card.BMP")});
  ASSERT_EQ(named.exitCode, 0) << Printed(named);
  EXPECT_EQ(named.out, dir_.File("card.BMP") + "\n");
  EXPECT_EQ(CompareImages(Decoded(dir_.File("card.BMP")), TestCardPicture()), "");
}

TEST_F(ConvertTest, ShortFileFillsTheStartOfABlackFrameLongFileItsFirstFrame) {
  const std::vector<std::uint8_t> white(100, 0xFF);
  std::vector<std::uint8_t> longer = TestCardBytes();
  // 4096 bytes beyond one frame: 154880 + 4096 = 158976, the size the warning has to state. The
  // filler must leave no trace in the picture.
  longer.resize(longer.size() + 4096, 0x5A);
  const std::string shortRaw = Raw("short.raw", white);
  const std::string longRaw = Raw("long.raw", longer);

  const CliResult result = RunCli({"convert", shortRaw, longRaw});
  ASSERT_EQ(result.exitCode, 0) << Printed(result);
  // Each is converted, with its size said.
  EXPECT_EQ(result.err, "zorvik-cli: warning: " + shortRaw +
                            ": the file is 100 bytes, not 154880.\n"
                            "zorvik-cli: warning: " +
                            longRaw + ": the file is 158976 bytes, not 154880.\n");

  // 25 words of all ones: (0xFC, 0xFC, 0xFC), not white; the rest black.
  DecodedImage expected;
  expected.width = kFrameWidth;
  expected.height = kFrameHeight;
  expected.rgb.assign(kFramePixels * 3, 0);
  // 100 bytes at 4 to a pixel cover 25 pixels, so the first 75 colour bytes are set and the others
  // keep the 0 from assign.
  std::fill_n(expected.rgb.begin(), 25 * 3, 0xFC);
  EXPECT_EQ(CompareImages(Decoded(dir_.File("short.png")), expected), "");
  EXPECT_EQ(CompareImages(Decoded(dir_.File("long.png")), TestCardPicture()), "");
}

// A good file stands on each side of the two that fail, so b.bmp can exist only if the run went on
// after them.
TEST_F(ConvertTest, SeveralIntoAFolderGoOnPastTheFilesThatFail) {
  const std::string good = Raw("a.raw", TestCardBytes());
  const std::string empty = Raw("empty.raw", {});
  const std::string missing = dir_.File("missing.raw");
  const std::string other = Raw("b.raw", TestCardBytes());
  std::filesystem::create_directory(dir_.Path() / "out");

  const CliResult result =
      RunCli({"convert", good, empty, missing, other, "-o", dir_.File("out"), "--format", "bmp"});
  // 1 says that a file failed while the command itself was valid; usage errors end with 2.
  EXPECT_EQ(result.exitCode, 1) << Printed(result);
  EXPECT_NE(result.err.find("zorvik-cli: " + empty + ": cannot read the file\n"), std::string::npos)
      << Printed(result);
  // The system's reason, as a capture gives it.
  EXPECT_NE(result.err.find("zorvik-cli: " + missing +
                            ": cannot open the file: No such file or directory\n"),
            std::string::npos)
      << Printed(result);
  // Standard output names only the pictures that were written, in the order of the raw files, so a
  // script can read it as a list of results.
  EXPECT_EQ(result.out, dir_.File("out/a.bmp") + "\n" + dir_.File("out/b.bmp") + "\n");
  EXPECT_EQ(CompareImages(Decoded(dir_.File("out/a.bmp")), TestCardPicture()), "");
  EXPECT_EQ(CompareImages(Decoded(dir_.File("out/b.bmp")), TestCardPicture()), "");
  EXPECT_FALSE(std::filesystem::exists(dir_.File("out/empty.bmp")));
  EXPECT_FALSE(std::filesystem::exists(dir_.File("out/missing.bmp")));
}

// With neither an extension nor --format to go by, the picture is a PNG. It is decoded from the
// captured bytes, which also shows that they start as a picture and not with a printed path.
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
  // One row for each clash: an extension that names no known format, a format that contradicts the
  // extension, and two raw files sent to something that exists but is no folder.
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
  // The two entries are card.raw and file.txt, made above. A picture written beside them by any of
  // the rows would raise the count.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.Path()), {}), 2);
}

// The default output name for odd.png is odd.png itself, so writing the picture would destroy its
// source. The run has to fail and leave the bytes as they were.
TEST_F(ConvertTest, ARawFileNamedPngIsNotReplacedByItsPicture) {
  const std::string raw = Raw("odd.png", TestCardBytes());
  const CliResult result = RunCli({"convert", raw});
  EXPECT_EQ(result.exitCode, 1) << Printed(result);
  EXPECT_EQ(ReadFileBytes(raw), TestCardBytes());
}

// A picture given for a raw file is refused, whatever its name: its bytes
// would come out as noise. The pictures are the ones this program writes.
TEST_F(ConvertTest, APictureIsRefusedAsNoRawFile) {
  const std::string raw = Raw("card.raw", TestCardBytes());
  ASSERT_EQ(RunCli({"convert", raw, "-o", dir_.File("card.png")}).exitCode, 0);
  ASSERT_EQ(RunCli({"convert", raw, "-o", dir_.File("card.bmp")}).exitCode, 0);
  // Under a .raw name only the content can give the PNG away; card.bmp covers the case where the
  // name says it too.
  std::filesystem::copy_file(dir_.File("card.png"), dir_.File("png-named.raw"));
  const struct {
    std::string input;
    std::string kind;
  } cases[] = {
      {dir_.File("png-named.raw"), "PNG"},
      {dir_.File("card.bmp"), "BMP"},
      {Raw("photo.raw", AsBytes("\xff\xd8\xff\xe0\x00\x10JFIF\x00")), "JPEG"},
      {Raw("anim.raw", AsBytes("GIF89a\x10\x00\x10\x00")), "GIF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    // All cases share this output name. That works because none of them may create it, which the
    // last check of each round confirms.
    const std::string out = dir_.File("out.png");
    const CliResult result = RunCli({"convert", c.input, "-o", out});
    EXPECT_EQ(result.exitCode, 1) << Printed(result);
    EXPECT_EQ(result.err, "zorvik-cli: " + c.input + ": this is a " + c.kind +
                              " picture, not a raw screen file\n");
    EXPECT_FALSE(std::filesystem::exists(out));
  }
}

// "-" is the raw file on standard input; its picture goes to standard output
// or where -o says.
TEST_F(ConvertTest, DashReadsTheRawFileFromStandardInput) {
  const std::string raw = Raw("card.raw", TestCardBytes());
  // The child opens this file as its standard input, which stands in for a shell's "<"
  // redirection.
  CliOptions fromRaw;
  fromRaw.stdinPath = raw;
  const CliResult piped = RunCli({"convert", "-"}, fromRaw);
  ASSERT_EQ(piped.exitCode, 0) << Printed(piped);
  std::string why;
  const std::optional<DecodedImage> image = DecodePng(AsBytes(piped.out), why);
  ASSERT_TRUE(image) << why;
  EXPECT_EQ(CompareImages(*image, TestCardPicture()), "");

  // With -o the picture goes to the file, and standard output carries its path instead, as for a
  // raw file given by name.
  const CliResult named = RunCli({"convert", "-", "-o", dir_.File("from-stdin.bmp")}, fromRaw);
  ASSERT_EQ(named.exitCode, 0) << Printed(named);
  EXPECT_EQ(named.out, dir_.File("from-stdin.bmp") + "\n");
  EXPECT_EQ(CompareImages(Decoded(dir_.File("from-stdin.bmp")), TestCardPicture()), "");

  CliOptions fromShort;
  fromShort.stdinPath = Raw("short.raw", std::vector<std::uint8_t>(100, 0xFF));
  const CliResult shortOne = RunCli({"convert", "-", "-o", dir_.File("short.png")}, fromShort);
  EXPECT_EQ(shortOne.exitCode, 0) << Printed(shortOne);
  // There is no path to show, so the warning calls the input "standard input". The picture is
  // still made and the exit code stays 0.
  EXPECT_EQ(shortOne.err,
            "zorvik-cli: warning: standard input: the file is 100 bytes, not 154880.\n");

  // Where capture -o - refuses a terminal, so does the picture of '-'.
  CliOptions onTerminal = fromRaw;
  onTerminal.stdoutOnTerminal = true;
  const CliResult terminal = RunCli({"convert", "-"}, onTerminal);
  EXPECT_EQ(terminal.exitCode, 2) << Printed(terminal);
  EXPECT_NE(terminal.err.find("zorvik-cli: standard output is a terminal"), std::string::npos)
      << Printed(terminal);

  // Standard input holds a valid frame here too, so the error comes from "-" standing beside
  // another raw file.
  const CliResult twice = RunCli({"convert", "-", raw}, fromRaw);
  EXPECT_EQ(twice.exitCode, 2) << Printed(twice);
  EXPECT_NE(twice.err.find("'-' reads one raw file from standard input: give it alone"),
            std::string::npos)
      << Printed(twice);
}

}  // namespace
}  // namespace zorvik::testing
