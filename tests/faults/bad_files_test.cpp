// Broken files as a user hands them to zorvik-cli: raw screen files of the
// awkward sizes and kinds through `convert`, and settings files beside the
// program that are garbage, huge, doubled, cut short or locked, through
// `capture` against the virtual phone. Each gives the designed result or a
// clear message, an exit status, and never a crash.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>

#include "cli_fixture.h"
#include "time_factor.h"

namespace zorvik::testing {
namespace {

using std::chrono::milliseconds;

std::vector<std::uint8_t> Noise(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<std::uint8_t> bytes(size);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
  return bytes;
}

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

TEST(BadRawFiles, EverySizeConvertsFromItsStartAndWhatCantBeReadIsSaidSo) {
  TempDir dir;
  for (const std::size_t size : {std::size_t{1}, std::size_t{3}, RawFrameSize - 1, RawFrameSize + 1,
                                 std::size_t{10} << 20}) {
    SCOPED_TRACE(size);
    const std::vector<std::uint8_t> raw = Noise(size, static_cast<unsigned>(size));
    const std::string path = dir.File(std::to_string(size) + ".raw");
    WriteFileBytes(path, raw);
    const std::string png = dir.File(std::to_string(size) + ".png");
    const CliResult result = RunCli({"convert", path, "-o", png}, {});
    ASSERT_EQ(result.exitCode, 0) << Printed(result);
    EXPECT_LE(result.elapsed, Ceiling(milliseconds(10000))) << Printed(result);
    std::string why;
    const std::optional<DecodedImage> image = DecodePng(ReadFileBytes(png), why);
    ASSERT_TRUE(image) << why;
    EXPECT_EQ(CompareImages(*image, ExpectedPicture(raw)), "");
  }
}

// What is no ordinary file can't be opened as one: a folder, a pipe nobody
// writes to (which would block the reader for ever) and a device.
TEST(BadRawFiles, WhatIsNoFileCannotBeOpenedAndNothingWaits) {
  TempDir dir;
  const std::filesystem::path folder = dir.Path() / "a folder.raw";
  std::filesystem::create_directory(folder);
  const std::string pipe = dir.File("a pipe.raw");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  // With the reason, as a capture gives one.
  for (const auto& [path, reason] :
       {std::pair{folder.string(), std::string(std::strerror(EISDIR))},
        {pipe, std::string("not an ordinary file")},
        {std::string("/dev/zero"), std::string("not an ordinary file")}}) {
    SCOPED_TRACE(path);
    const std::string png = dir.File("out.png");
    CliProcess convert({"convert", path, "-o", png});
    const CliResult result = convert.Wait(milliseconds(10000));
    EXPECT_EQ(result.exitCode, 1) << Printed(result);
    EXPECT_NE(result.err.find(path + ": cannot open the file: " + reason + "\n"), std::string::npos)
        << Printed(result);
    EXPECT_FALSE(std::filesystem::exists(png));
  }
}

TEST(BadRawFiles, AFileThatMayNotBeReadCannotBeOpened) {
  if (geteuid() == 0) GTEST_SKIP() << "root is not stopped by file modes";
  TempDir dir;
  const std::string path = dir.File("locked.raw");
  WriteFileBytes(path, TestCardBytes());
  ASSERT_EQ(chmod(path.c_str(), 0), 0);
  const CliResult result = RunCli({"convert", path, "-o", dir.File("locked.png")}, {});
  EXPECT_EQ(result.exitCode, 1) << Printed(result);
  EXPECT_NE(result.err.find(path + ": cannot open the file: " + std::strerror(EACCES)),
            std::string::npos)
      << Printed(result);
}

struct SettingsRow {
  std::string name;
  // The settings file's bytes; `{port}` stands for the phone's terminal.
  std::function<std::vector<std::uint8_t>(const std::string& port)> ini;
  bool givePort = false;     // --port on the command line
  std::string dir = "/";     // the AT+FSCD the phone must hear
  bool pims = false;         // whether it hears AT+FSIF
  bool lock = false;         // the file and its folder read-only
  bool iniIsFolder = false;  // zorvik.ini is a folder
};

TEST(BadSettingsFiles, CaptureTakesWhatCanBeReadAndTheDefaultsForTheRest) {
  const SettingsRow rows[] = {
      {"binary garbage", [](const std::string&) { return Noise(65536, 7); }, true},
      {"10 MB, the keys at the end",
       [](const std::string& port) {
         std::string text = "[Big]\r\n";
         while (text.size() < (10u << 20)) text += "Key" + std::to_string(text.size()) + "=x\r\n";
         return Bytes(text + "[General]\r\nComPort=" + port + "\r\nPIMS_mode=1\r\n");
       },
       false, "/", true},
      // The first section and the first key of a name count; the rest is never looked at.
      {"duplicate sections and keys",
       [](const std::string& port) {
         return Bytes("[General]\r\nComPort=" + port +
                      "\r\nComPort=/nonexistent\r\n"
                      "[Phone]\r\nImagePath=/\r\nImagePath=/nowhere\r\n"
                      "[general]\r\nPIMS_mode=1\r\n[Phone]\r\nImagePath=/elsewhere\r\n");
       }},
      {"no final line end",
       [](const std::string& port) { return Bytes("[General]\r\nComPort=" + port); }},
      {"LF line ends",
       [](const std::string& port) {
         return Bytes("[General]\nComPort=" + port +
                      "\nPIMS_mode=1\n[Phone]\nImagePath=/Pictures\n");
       },
       false, "/Pictures", true},
      {"read-only, in a read-only folder",
       [](const std::string& port) {
         return Bytes("[General]\r\nComPort=" + port + "\r\nPIMS_mode=1\r\n");
       },
       false, "/", true, true},
      {"a folder named zorvik.ini", nullptr, true, "/", false, false, true},
      // A byte-order mark hides nothing: the first section is seen.
      {"a UTF-8 byte-order mark",
       [](const std::string& port) {
         return Bytes("\xEF\xBB\xBF[General]\r\nComPort=" + port + "\r\nPIMS_mode=1\r\n");
       },
       false, "/", true},
      {"UTF-16LE with its mark, as Windows' editors save it",
       [](const std::string& port) {
         std::vector<std::uint8_t> bytes{0xFF, 0xFE};
         for (const char c : "[General]\r\nComPort=" + port + "\r\nPIMS_mode=1\r\n") {
           bytes.insert(bytes.end(), {static_cast<std::uint8_t>(c), 0});
         }
         return bytes;
       },
       false, "/", true},
  };
  for (const SettingsRow& row : rows) {
    SCOPED_TRACE(row.name);
    std::optional<VphoneProcess> phone =
        VphoneProcess::Start({"--screen-dir", row.dir, "--mkdir", "/Pictures"});
    ASSERT_TRUE(phone);
    CliCopy cli(std::nullopt);
    std::vector<std::uint8_t> ini;
    if (row.iniIsFolder) {
      std::filesystem::create_directory(cli.IniPath());
    } else {
      ini = row.ini(phone->Path());
      WriteFileBytes(cli.IniPath(), ini);
    }
    TempDir out;
    std::vector<std::string> args{"capture", "-o", out.File("screen.png")};
    if (row.givePort) args.insert(args.end(), {"--port", phone->Path()});
    if (row.lock) {
      ASSERT_EQ(chmod(cli.IniPath().c_str(), 0444), 0);
      ASSERT_EQ(chmod(cli.Dir().Path().c_str(), 0555), 0);
    }
    const CliResult result = RunCli(args, cli.Options());
    if (row.lock) chmod(cli.Dir().Path().c_str(), 0755);

    ASSERT_EQ(result.exitCode, 0) << Printed(result) << ReceivedText(*phone);
    EXPECT_LE(result.elapsed, Ceiling(milliseconds(10000))) << Printed(result);
    EXPECT_TRUE(phone->Heard("AT+FSCD=\"" + row.dir + "\"")) << ReceivedText(*phone);
    EXPECT_EQ(phone->Heard("AT+FSIF"), row.pims) << ReceivedText(*phone);
    std::string why;
    const std::optional<DecodedImage> image = DecodePng(ReadFileBytes(out.File("screen.png")), why);
    ASSERT_TRUE(image) << why;
    EXPECT_EQ(CompareImages(*image, TestCardPicture()), "");
    if (!row.iniIsFolder) {
      EXPECT_EQ(ReadFileBytes(cli.IniPath()), ini) << "the command line never writes the file";
    }
  }
}

}  // namespace
}  // namespace zorvik::testing
