// zorvik-cli capture against the virtual phone: the picture in each format,
// read back by a real decoder and compared pixel by pixel, the received file
// kept byte for byte, and the picture on standard output.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "cli_fixture.h"

namespace zorvik::testing {
namespace {

constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";

std::span<const std::uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::vector<std::uint8_t> Bytes(std::string_view text) {
  const auto bytes = AsBytes(text);
  return {bytes.begin(), bytes.end()};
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
    // Where it is comes last, below the capture's own lines.
    EXPECT_TRUE(result.err.ends_with("Done.\nPicture saved: " + path + "\n")) << result.err;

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
  EXPECT_NE(result.err.find("Phone's file saved: " + out_.File("card.raw") + "\n"),
            std::string::npos)
      << result.err;
  // Scripts find the picture on standard output; the raw file they named themselves.
  EXPECT_EQ(result.out, out_.File("card.png") + "\n");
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
  EXPECT_TRUE(result.err.ends_with("Done.\n")) << result.err;
}

// Under a Russian locale, installed or not, the capture says what the window
// says, in the system's own words, and the command line's own lines too.
TEST_F(CaptureTest, SpeaksTheWindowsRussianUnderARussianLocale) {
  CliOptions options;
  // Later variables win over the earlier ones of the same name.
  options.env.insert(options.env.end(), {"LC_ALL=", "LC_MESSAGES=", "LANG=ru_RU.UTF-8"});
  const std::string path = out_.File("card.png");
  const CliResult result = Capture({"-o", path}, options);
  ASSERT_EQ(result.exitCode, 0) << Printed(result);
  EXPECT_EQ(result.err,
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
