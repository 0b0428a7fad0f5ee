// zorvik-cli capture against the virtual phone: the picture in each format,
// read back by a real decoder and compared pixel by pixel, the received file
// kept byte for byte, and the picture on standard output.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <regex>
#include <sstream>

#include "cli_fixture.h"

namespace zorvik::testing {
namespace {

constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";

std::span<const std::uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::optional<DecodedImage> DecodePngFile(const std::string& path) {
  std::string why;
  std::optional<DecodedImage> image = DecodePng(ReadFileBytes(path), why);
  EXPECT_TRUE(image) << path << ": " << why;
  if (!image) image = DecodedImage{};
  return image;
}

std::vector<std::uint8_t> Bytes(std::string_view text) {
  const auto bytes = AsBytes(text);
  return {bytes.begin(), bytes.end()};
}

// Standard error without the verbose lines of the dialogue ("[   0.012 s] > ATZ").
std::string LinesNotOfTheWire(const std::string& text) {
  std::string kept;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line = std::string_view(text).substr(start, end - start);
    if (!line.starts_with("[")) kept += std::string(line) + "\n";
    start = end + 1;
  }
  return kept;
}

class CaptureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    phone_ = VphoneProcess::Start({});
    ASSERT_TRUE(phone_) << "the virtual phone did not start";
  }

  CliResult Capture(std::vector<std::string> args, CliOptions options = {}) {
    args.insert(args.begin(), {"capture", "--port", phone_->Path()});
    return RunCli(std::move(args), std::move(options));
  }

  std::optional<VphoneProcess> phone_;
  TempDir out_;
};

TEST_F(CaptureTest, WritesPngAndBmpOfTheCardPixelExact) {
  struct Row {
    std::string name;
    decltype(&DecodePng) decode;
  };
  // One phone, two captures: each deletes its copy, the next makes a new one.
  for (const Row& row : {Row{"card.png", &DecodePng}, Row{"CARD.BMP", &DecodeBmp}}) {
    SCOPED_TRACE(row.name);
    const std::string path = out_.File(row.name);
    const CliResult result = Capture({"-o", path});
    ASSERT_EQ(result.exitCode, 0) << Printed(result);
    EXPECT_EQ(result.out, path + "\n");
    // Off a terminal a capture comes to one line: where its picture is.
    EXPECT_EQ(result.err, "Picture saved: " + path + "\n");

    std::string why;
    const std::optional<DecodedImage> image = row.decode(ReadFileBytes(path), why);
    ASSERT_TRUE(image) << why;
    EXPECT_EQ(CompareImages(*image, TestCardPicture()), "");
  }
  EXPECT_TRUE(phone_->Heard(R"(AT+FSFE=-1,"screenshot.raw")")) << ReceivedText(*phone_);
}

TEST_F(CaptureTest, KeepsTheReceivedFileByteForByte) {
  const CliResult result = Capture({"-o", out_.File("card.png"), "--raw", out_.File("card.raw")});
  ASSERT_EQ(result.exitCode, 0) << Printed(result);
  EXPECT_EQ(ReadFileBytes(out_.File("card.raw")), TestCardBytes());
  // Scripts find the picture on standard output; the raw file they named
  // themselves, and a log hears of it when verbose.
  EXPECT_EQ(result.out, out_.File("card.png") + "\n");
  EXPECT_EQ(result.err.find("Phone's file saved:"), std::string::npos) << result.err;
  const CliResult verbose =
      Capture({"-v", "-o", out_.File("card.png"), "--raw", out_.File("card.raw")});
  EXPECT_NE(verbose.err.find("Phone's file saved: " + out_.File("card.raw") + "\n"),
            std::string::npos)
      << verbose.err;
}

TEST_F(CaptureTest, ReplacesAFileNamedWithO) {
  const std::string path = out_.File("card.png");
  WriteFileBytes(path, AsBytes("an older picture"));
  const CliResult result = Capture({"-o", path});
  ASSERT_EQ(result.exitCode, 0) << Printed(result);
  std::string why;
  const std::optional<DecodedImage> image = DecodePng(ReadFileBytes(path), why);
  ASSERT_TRUE(image) << why;
  EXPECT_EQ(CompareImages(*image, TestCardPicture()), "");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out_.Path()), {}), 1);
}

TEST_F(CaptureTest, DashWritesOnlyThePngToStandardOutput) {
  const CliResult result = Capture({"-o", "-"});
  ASSERT_EQ(result.exitCode, 0) << Printed(result);
  ASSERT_TRUE(std::string_view(result.out).starts_with(kPngSignature)) << Printed(result);
  std::string why;
  const std::optional<DecodedImage> image = DecodePng(AsBytes(result.out), why);
  ASSERT_TRUE(image) << why;
  EXPECT_EQ(CompareImages(*image, TestCardPicture()), "");
  EXPECT_EQ(result.err, "") << "the picture is where it went";
}

// Under a Russian locale, installed or not, the capture says what the window
// says, in the system's own words, and the command line's own lines too:
// every step when verbose, between the lines to and from the phone.
TEST_F(CaptureTest, SpeaksTheWindowsRussianUnderARussianLocale) {
  CliOptions options;
  // Later variables win over the earlier ones of the same name.
  options.env.insert(options.env.end(), {"LC_ALL=", "LC_MESSAGES=", "LANG=ru_RU.UTF-8"});
  const std::string path = out_.File("card.png");
  const CliResult result = Capture({"--verbose", "-o", path}, options);
  ASSERT_EQ(result.exitCode, 0) << Printed(result);
  EXPECT_EQ(LinesNotOfTheWire(result.err),
            "Инициализация телефона\n"
            "Сохранение копии экрана\n"
            "Переход в каталог: /\n"
            "Готово.\n"
            "Чтение файла: screenshot.raw\n"
            "Готово.\n"
            "Удаление файла: screenshot.raw\n"
            "Готово.\n"
            "Снимок сохранён: " +
                path + "\n");
}

TEST_F(CaptureTest, DashRefusesATerminalBeforeTheCaptureStarts) {
  CliOptions options;
  options.stdoutOnTerminal = true;
  const CliResult result = Capture({"-o", "-"}, options);
  EXPECT_EQ(result.exitCode, 2) << Printed(result);
  EXPECT_NE(result.err.find("zorvik-cli: standard output is a terminal"), std::string::npos)
      << Printed(result);
  EXPECT_TRUE(phone_->ReceivedLines().empty()) << ReceivedText(*phone_);
}

// Verbose, every line either way with its seconds; quiet, not a word, and
// still the path for a script.
TEST_F(CaptureTest, VerboseShowsEachLineWithItsTimeQuietNothing) {
  const std::string path = out_.File("card.png");
  const CliResult verbose = Capture({"-v", "-o", path});
  ASSERT_EQ(verbose.exitCode, 0) << Printed(verbose);
  const std::regex wire(R"(\[ *\d+\.\d{3} s\] [<>] .*)");
  std::size_t wireLines = 0;
  std::istringstream lines(verbose.err);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("[")) {
      EXPECT_TRUE(std::regex_match(line, wire)) << line;
      ++wireLines;
    }
  }
  for (const char* line :
       {"] > ATZ\n", "] < ATZ\n", "] < OK\n", "] > ##>\n",
        "] < +FSFR: \"screenshot.raw\",0,0,0,154880\n", "Initialising the phone\n"}) {
    EXPECT_NE(verbose.err.find(line), std::string::npos) << line << "\n" << verbose.err;
  }
  // Each chunk's header, closing line and prompt, and the commands around them.
  EXPECT_GT(wireLines, 3 * (RawFrameSize / 1000)) << verbose.err;

  const CliResult quiet = Capture({"--quiet", "-o", path});
  ASSERT_EQ(quiet.exitCode, 0) << Printed(quiet);
  EXPECT_EQ(quiet.err, "");
  EXPECT_EQ(quiet.out, path + "\n");
}

// A folder takes a free time-stamped name, as without -o; --format chooses
// where no extension does.
TEST_F(CaptureTest, IntoAFolderUnderAFreeNameInTheFormatAsked) {
  std::filesystem::create_directory(out_.Path() / "there");
  const struct {
    std::vector<std::string> args;
    std::string folder;
    std::string extension;
  } rows[] = {
      {{"-o", out_.File("there") + "/"}, out_.File("there"), ".png"},
      {{"--format", "bmp", "-o", out_.File("there")}, out_.File("there"), ".bmp"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.args.back());
    const CliResult result = Capture(row.args);
    ASSERT_EQ(result.exitCode, 0) << Printed(result);
    ASSERT_TRUE(result.out.ends_with(row.extension + "\n")) << Printed(result);
    const std::string written = result.out.substr(0, result.out.size() - 1);
    EXPECT_EQ(std::filesystem::path(written).parent_path(), std::filesystem::path(row.folder));
    EXPECT_TRUE(std::regex_match(std::filesystem::path(written).filename().string(),
                                 std::regex(R"(screenshot-\d{8}-\d{6}(-\d+)?\.(png|bmp))")))
        << written;
    std::string why;
    const std::vector<std::uint8_t> bytes = ReadFileBytes(written);
    const std::optional<DecodedImage> image =
        row.extension == ".png" ? DecodePng(bytes, why) : DecodeBmp(bytes, why);
    ASSERT_TRUE(image) << why;
    EXPECT_EQ(CompareImages(*image, TestCardPicture()), "");
  }
  const CliResult bmp = Capture({"--format", "bmp", "-o", "-"});
  ASSERT_EQ(bmp.exitCode, 0) << Printed(bmp);
  std::string why;
  const std::optional<DecodedImage> image = DecodeBmp(AsBytes(bmp.out), why);
  ASSERT_TRUE(image) << why;
  EXPECT_EQ(CompareImages(*image, TestCardPicture()), "");
}

// A file of another size than a frame is a picture all the same, said with
// the words convert has for the same bytes.
TEST(CaptureOfAnOddFile, IsSaidAsConvertSaysIt) {
  TempDir dir;
  const std::string raw = dir.File("short.raw");
  WriteFileBytes(raw, std::vector<std::uint8_t>(1000, 0x42));
  std::optional<VphoneProcess> phone = VphoneProcess::Start({"--raw", raw});
  ASSERT_TRUE(phone);
  const CliResult capture = RunCli({"capture", "--port", phone->Path(), "-o", dir.File("a.png")});
  EXPECT_EQ(capture.exitCode, 0) << Printed(capture);
  const CliResult convert = RunCli({"convert", raw, "-o", dir.File("b.png")});
  EXPECT_EQ(convert.exitCode, 0) << Printed(convert);
  const std::string words = ": the file is 1000 bytes, not 154880.\n";
  EXPECT_NE(capture.err.find("zorvik-cli: warning: screenshot.raw" + words), std::string::npos)
      << Printed(capture);
  EXPECT_NE(convert.err.find("zorvik-cli: warning: " + raw + words), std::string::npos)
      << Printed(convert);
  EXPECT_EQ(ReadFileBytes(dir.File("a.png")), ReadFileBytes(dir.File("b.png")));
}

// Started with standard streams closed, the program never lets the port
// take their place: nothing but the dialogue goes down the line, and a
// picture for a closed standard output is refused before the phone is asked.
TEST(ClosedStandardStreams, NeverBecomeThePort) {
  if (UnderValgrind()) GTEST_SKIP() << "under valgrind, whose files take the closed numbers";
  TempDir dir;
  const struct {
    std::string name;
    std::vector<int> closed;
    std::vector<std::string> args;  // behind "capture --port P"
    int exit;
  } rows[] = {
      {"standard error closed", {2}, {"-o", dir.File("a.png")}, 0},
      {"all three closed", {0, 1, 2}, {"-o", dir.File("b.png")}, 0},
      {"standard output closed, the picture meant for it", {1}, {"-o", "-"}, 2},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::optional<VphoneProcess> phone = VphoneProcess::Start({});
    ASSERT_TRUE(phone);
    std::vector<std::string> args{"capture", "--port", phone->Path()};
    args.insert(args.end(), row.args.begin(), row.args.end());
    CliOptions options;
    options.closed = row.closed;
    const CliResult result = RunCli(args, options);
    EXPECT_EQ(result.exitCode, row.exit) << Printed(result);
    const std::vector<std::string> heard = phone->ReceivedLinesOnceQuiet();
    for (const std::string& line : heard) {
      EXPECT_TRUE(line.starts_with("AT") || line == "##>") << ReceivedText(heard);
    }
    if (row.exit == 0) {
      EXPECT_EQ(CompareImages(*DecodePngFile(row.args.back()), TestCardPicture()), "");
    } else {
      EXPECT_TRUE(heard.empty()) << ReceivedText(heard);
      EXPECT_NE(result.err.find("zorvik-cli: standard output is closed"), std::string::npos)
          << Printed(result);
    }
  }
  const std::string raw = dir.File("card.raw");
  WriteFileBytes(raw, TestCardBytes());
  CliOptions closedOut;
  closedOut.closed = {1};
  const CliResult convert = RunCli({"convert", raw, "-o", "-"}, closedOut);
  EXPECT_EQ(convert.exitCode, 2) << Printed(convert);
}

// The picture is written, but a script that reads its path gets none: the
// run failed.
TEST_F(CaptureTest, APathThatCannotBePrintedIsAFailure) {
  CliOptions options;
  options.stdoutBrokenPipe = true;
  const std::string path = out_.File("card.png");
  const CliResult result = Capture({"-o", path}, options);
  EXPECT_EQ(result.exitCode, 1) << Printed(result);
  EXPECT_NE(result.err.find("zorvik-cli: cannot write the path of what was written to standard "
                            "output: "),
            std::string::npos)
      << Printed(result);
  EXPECT_TRUE(std::filesystem::exists(path));
}

// Where standard output and error go to one place, the saved path shows
// there once, for the script and the person alike.
TEST_F(CaptureTest, ThePathShowsOnceWhereBothStreamsGoTogether) {
  CliOptions options;
  options.stderrToStdout = true;
  const std::string path = out_.File("card.png");
  const CliResult result = Capture({"-o", path}, options);
  ASSERT_EQ(result.exitCode, 0) << Printed(result);
  EXPECT_EQ(result.out, path + "\n");
}

// Without -o the picture goes into the current folder, and so a folder that
// can't be written is named as that, before the phone is asked.
TEST_F(CaptureTest, ACurrentFolderThatCannotBeWrittenIsNamedAsSuch) {
  const std::string folder = out_.File("locked");
  std::filesystem::create_directory(folder);
  CliOptions options;
  options.workDir = folder;
  if (geteuid() == 0) {
    if (UnderValgrind()) GTEST_SKIP() << "under valgrind, whose log another user cannot write";
    options.user = 65534;  // root is stopped by no mode: nobody is
    ASSERT_EQ(chmod(out_.Path().c_str(), 0755), 0);
  } else {
    ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
  }
  const CliResult result = Capture({}, options);
  EXPECT_EQ(result.exitCode, 2) << Printed(result);
  EXPECT_NE(result.err.find("zorvik-cli: cannot write into the current folder " + folder + ": "),
            std::string::npos)
      << Printed(result);
  EXPECT_TRUE(phone_->ReceivedLinesOnceQuiet().empty()) << ReceivedText(*phone_);
}

TEST_F(CaptureTest, DefaultNameInTheCurrentFolderNeverReplacesAFile) {
  // Take the names of this second and the next few, so that the capture
  // has to number its picture whenever it lands on one of them.
  std::vector<std::string> taken;
  const std::time_t now = std::time(nullptr);
  for (std::time_t t = now; t < now + 5; ++t) {
    char name[64];
    std::strftime(name, sizeof name, "screenshot-%Y%m%d-%H%M%S.png", std::localtime(&t));
    taken.emplace_back(name);
    WriteFileBytes(out_.File(name), AsBytes("keep me"));
  }

  CliOptions options;
  options.workDir = out_.Path().string();
  const CliResult result = Capture({}, options);
  ASSERT_EQ(result.exitCode, 0) << Printed(result);

  ASSERT_TRUE(result.out.ends_with(".png\n")) << Printed(result);
  const std::string written = result.out.substr(0, result.out.size() - 1);
  EXPECT_TRUE(std::regex_match(written, std::regex(R"(screenshot-\d{8}-\d{6}(-\d+)?\.png)")))
      << written;
  for (const std::string& name : taken) {
    EXPECT_EQ(ReadFileBytes(out_.File(name)), Bytes("keep me")) << name;
  }
  std::string why;
  const std::optional<DecodedImage> image = DecodePng(ReadFileBytes(out_.File(written)), why);
  ASSERT_TRUE(image) << why;
  EXPECT_EQ(CompareImages(*image, TestCardPicture()), "");
}

}  // namespace
}  // namespace zorvik::testing
