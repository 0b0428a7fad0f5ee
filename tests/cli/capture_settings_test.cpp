// The settings file beside zorvik-cli gives the defaults of a capture and the
// stored port of the list; each option overrides its key; the file is read
// and never written. Each test runs a copy of zorvik-cli in a folder of its
// own, never touching the build's shared zorvik.ini.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <thread>

#include "cli_fixture.h"
#include "run_pool.h"
#include "time_factor.h"

namespace zorvik::testing {
namespace {

using std::chrono::milliseconds;

std::string Ini(const std::string& general, const std::string& phone = "") {
  std::string text = "[General]\r\n" + general;
  if (!phone.empty()) text += "[Phone]\r\n" + phone;
  return text;
}

TEST(CaptureSettingsTest, PortPimsModeAndDirectoryComeFromTheSettingsFile) {
  std::optional<VphoneProcess> phone = VphoneProcess::Start({"--screen-dir", "/Pictures"});
  ASSERT_TRUE(phone);
  const std::string ini =
      Ini("ComPort=" + phone->Path() + "\r\nPIMS_mode=1\r\n", "ImagePath=/Pictures\r\n");
  CliCopy cli(ini);

  const CliResult result = RunCli({"capture", "-o", "card.png"}, cli.Options());
  ASSERT_EQ(result.exitCode, 0) << Printed(result) << ReceivedText(*phone);
  EXPECT_TRUE(phone->Heard("AT+FSIF")) << ReceivedText(*phone);
  EXPECT_TRUE(phone->Heard(R"(AT+FSCD="/Pictures")")) << ReceivedText(*phone);
  std::string why;
  const std::optional<DecodedImage> image =
      DecodePng(ReadFileBytes(cli.Dir().File("card.png")), why);
  ASSERT_TRUE(image) << why;
  EXPECT_EQ(CompareImages(*image, TestCardPicture()), "");
  EXPECT_EQ(ReadFileBytes(cli.IniPath()), std::vector<std::uint8_t>(ini.begin(), ini.end()));
}

TEST(CaptureSettingsTest, OptionsOverrideTheirKeys) {
  std::optional<VphoneProcess> stored = VphoneProcess::Start({"--screen-dir", "/Pictures"});
  std::optional<VphoneProcess> given = VphoneProcess::Start({});
  ASSERT_TRUE(stored && given);
  const std::string ini =
      Ini("ComPort=" + stored->Path() + "\r\nPIMS_mode=1\r\n", "ImagePath=/Pictures\r\n");
  CliCopy cli(ini);

  const CliResult result =
      RunCli({"capture", "--port", given->Path(), "--no-pims", "--dir", "/", "-o", "card.png"},
             cli.Options());
  ASSERT_EQ(result.exitCode, 0) << Printed(result) << ReceivedText(*given);
  EXPECT_FALSE(given->Heard("AT+FSIF")) << ReceivedText(*given);
  EXPECT_TRUE(given->Heard(R"(AT+FSCD="/")")) << ReceivedText(*given);
  EXPECT_TRUE(stored->ReceivedLines().empty()) << ReceivedText(*stored);

  // And the other way round: --pims where the file says off.
  CliCopy off(Ini("PIMS_mode=2\r\n"));  // only 1 is on
  const CliResult pims =
      RunCli({"capture", "--port", given->Path(), "--pims", "-o", "x.png"}, off.Options());
  ASSERT_EQ(pims.exitCode, 0) << Printed(pims);
  EXPECT_TRUE(given->Heard("AT+FSIF")) << ReceivedText(*given);
  EXPECT_EQ(ReadFileBytes(cli.IniPath()), std::vector<std::uint8_t>(ini.begin(), ini.end()));
}

TEST(CaptureSettingsTest, PimsModeOffUnlessTheKeySaysOne) {
  std::optional<VphoneProcess> phone = VphoneProcess::Start({});
  ASSERT_TRUE(phone);
  CliCopy cli(Ini("ComPort=" + phone->Path() + "\r\nPIMS_mode=2\r\n"));
  const CliResult result = RunCli({"capture", "-o", "card.bmp"}, cli.Options());
  ASSERT_EQ(result.exitCode, 0) << Printed(result);
  EXPECT_FALSE(phone->Heard("AT+FSIF")) << ReceivedText(*phone);
  EXPECT_TRUE(phone->Heard(R"(AT+FSCD="/")")) << ReceivedText(*phone);
}

// A key that is there but empty reads as empty: the capture says so before
// the phone saves a copy it could not then be asked for.
TEST(CaptureSettingsTest, AnEmptyImagePathIsRefusedBeforeThePhoneIsTouched) {
  std::optional<VphoneProcess> phone = VphoneProcess::Start({});
  ASSERT_TRUE(phone);
  CliCopy cli(Ini("ComPort=" + phone->Path() + "\r\n", "ImagePath=\r\n"));
  const CliResult result = RunCli({"capture", "-o", "card.png"}, cli.Options());
  EXPECT_EQ(result.exitCode, 1) << Printed(result);
  EXPECT_NE(result.err.find("ImagePath"), std::string::npos) << Printed(result);
  EXPECT_FALSE(std::filesystem::exists(cli.Dir().File("card.png")));
  EXPECT_TRUE(phone->ReceivedLinesOnceQuiet().empty()) << ReceivedText(*phone);
}

// The line speed isn't visible to the phone; the terminal's own settings
// show it while the capture holds the port (a silent phone holds it ~4 s).
class SpeedWatcher {
 public:
  explicit SpeedWatcher(const std::string& tty)
      : fd_(open(tty.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC)) {}
  ~SpeedWatcher() {
    if (fd_ >= 0) close(fd_);
  }
  SpeedWatcher(const SpeedWatcher&) = delete;
  SpeedWatcher& operator=(const SpeedWatcher&) = delete;
  bool Ok() const { return fd_ >= 0; }
  speed_t Now() const {
    termios t{};
    return tcgetattr(fd_, &t) == 0 ? cfgetospeed(&t) : B0;
  }

 private:
  int fd_;
};

TEST(CaptureSettingsTest, LineSpeedComesFromTheFileAndBaudOverridesIt) {
  struct Row {
    std::string name;
    std::string baudKey;  // the key's line, or none
    std::vector<std::string> args;
    speed_t expected;
  };
  const Row rows[] = {
      {"from the file", "BaudRate=57600\r\n", {}, B57600},
      {"--baud over the file", "BaudRate=57600\r\n", {"--baud", "19200"}, B19200},
      {"no key: 115200", "", {}, B115200},
  };
  struct Running {
    const Row* row;
    std::optional<VphoneProcess> phone;
    std::unique_ptr<SpeedWatcher> watcher;
    std::unique_ptr<CliCopy> cli;
    std::optional<CliProcess> process;
    speed_t initial = B0;
  };
  std::vector<Running> runs;
  for (const Row& row : rows)
    runs.push_back({&row, std::nullopt, nullptr, nullptr, std::nullopt, B0});
  std::vector<std::optional<speed_t>> seen(runs.size());
  const auto start = [&](std::size_t i) {
    Running& run = runs[i];
    run.phone = VphoneProcess::Start({"--silent"});
    if (!run.phone) {
      ADD_FAILURE() << "the virtual phone did not start: " << run.row->name;
      return;
    }
    run.watcher = std::make_unique<SpeedWatcher>(run.phone->Path());
    if (!run.watcher->Ok()) {
      ADD_FAILURE() << "cannot watch " << run.phone->Path();
      return;
    }
    run.initial = run.watcher->Now();
    EXPECT_NE(run.initial, run.row->expected) << "pick another speed: the terminal starts at it";
    run.cli =
        std::make_unique<CliCopy>(Ini("ComPort=" + run.phone->Path() + "\r\n" + run.row->baudKey));
    std::vector<std::string> args{"capture", "-o", "x.png"};
    args.insert(args.end(), run.row->args.begin(), run.row->args.end());
    run.process.emplace(std::move(args), run.cli->Options());
  };
  // A row is done once its speed was seen and the capture has given up.
  const auto ended = [&](std::size_t i) {
    Running& run = runs[i];
    if (!run.process) return true;
    const speed_t now = run.watcher->Now();
    if (!seen[i] && now != run.initial) seen[i] = now;
    return run.process->Ended();
  };
  EXPECT_TRUE(RunRows(runs.size(), start, ended, Ceiling(std::chrono::seconds(60))));
  for (std::size_t i = 0; i < runs.size(); ++i) {
    SCOPED_TRACE(runs[i].row->name);
    if (!runs[i].process) continue;
    const CliResult result = runs[i].process->Wait();
    EXPECT_EQ(result.exitCode, 1) << Printed(result);
    EXPECT_EQ(seen[i], runs[i].row->expected) << Printed(result);
  }
}

TEST(CaptureSettingsTest, NoPortAnywhereIsAUsageErrorNamingTheFile) {
  // No settings file at all: the defaults, no port, and no file made. The
  // file named is the user's, since none lies beside the program.
  CliCopy cli(std::nullopt);
  const CliResult result = RunCli({"capture"}, cli.Options());
  EXPECT_EQ(result.exitCode, 2) << Printed(result);
  EXPECT_NE(
      result.err.find("zorvik-cli: no port: give --port or set ComPort in " + cli.UserIniPath()),
      std::string::npos)
      << Printed(result);
  EXPECT_EQ(result.out, "");
  EXPECT_FALSE(std::filesystem::exists(cli.IniPath()));
  EXPECT_FALSE(std::filesystem::exists(cli.UserIniPath()));
}

// A value taken from the settings file is named with its key and the file
// where it fails, so that the person knows where to mend it; one that would
// be cut short, or a file that reads as one line, is said before the phone
// is asked for anything.
TEST(CaptureSettingsTest, AValueFromTheFileIsNamedWhereItFails) {
  std::optional<VphoneProcess> phone = VphoneProcess::Start({});
  std::optional<VphoneProcess> silent = VphoneProcess::Start({"--silent"});
  ASSERT_TRUE(phone && silent);
  const struct {
    std::string name;
    std::string ini;  // "{ini}" in `says` stands for the file's path
    int exit;
    std::string says;  // the last line
  } rows[] = {
      {"a port that is not there", Ini("ComPort=/nonexistent/zorvik-tty\r\n"), 1,
       "zorvik-cli: cannot open /nonexistent/zorvik-tty (ComPort in {ini}): No such file or "
       "directory"},
      {"a directory the phone refuses",
       Ini("ComPort=" + phone->Path() + "\r\n", "ImagePath=/nowhere\r\n"), 1,
       "zorvik-cli: the phone refused the directory /nowhere (ImagePath in {ini}): +CME ERROR: "
       "2001"},
      {"a port where nothing answers at the file's speed",
       Ini("ComPort=" + silent->Path() + "\r\nBaudRate=57600\r\n"), 1,
       "zorvik-cli: nothing at all came back on " + silent->Path() +
           " (ComPort in {ini}): the phone may be off or not on this port, the cable loose, or "
           "the phone set to another line speed than 57600 bit/s (BaudRate in {ini})"},
      {"a directory longer than a command holds",
       Ini("ComPort=" + phone->Path() + "\r\n", "ImagePath=/" + std::string(600, 'd') + "\r\n"), 2,
       "zorvik-cli: ImagePath in {ini}: the phone directory is 601 bytes long, and a phone "
       "command holds 511 at most"},
      {"lines that end in CR alone", "[General]\rComPort=" + phone->Path() + "\r", 2,
       "zorvik-cli: no port: the lines of {ini} end in CR alone, so it reads as one line that "
       "sets no key; end them in CR LF or LF, or give --port"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    CliCopy cli(row.ini);
    const CliResult result = RunCli({"capture", "-o", "card.png"}, cli.Options());
    EXPECT_EQ(result.exitCode, row.exit) << Printed(result);
    std::string says = row.says;
    for (std::size_t at; (at = says.find("{ini}")) != std::string::npos;) {
      says.replace(at, 5, cli.IniPath());
    }
    // The no-port error lists the ports that open below it.
    EXPECT_NE(("\n" + result.err).find("\n" + says + "\n"), std::string::npos) << says << "\n"
                                                                               << Printed(result);
  }
  // Only the refused directory's capture reached the phone.
  const std::vector<std::string> heard = phone->ReceivedLinesOnceQuiet();
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "ATZ"), 1) << ReceivedText(heard);
}

// The help names the file the command line reads: the one beside it when it
// is there, else the user's, which it then reads as the window keeps it.
TEST(CaptureSettingsTest, HelpNamesTheFileThatIsRead) {
  std::optional<VphoneProcess> phone = VphoneProcess::Start({});
  ASSERT_TRUE(phone);
  CliCopy cli(std::nullopt);
  std::filesystem::create_directories(cli.Dir().Path() / "config/zorvik");
  std::ofstream(cli.UserIniPath(), std::ios::binary) << Ini("ComPort=" + phone->Path() + "\r\n");

  const CliResult help = RunCli({"--help"}, cli.Options());
  EXPECT_NE(help.out.find("Here that is " + cli.UserIniPath() + ".\n"), std::string::npos)
      << Printed(help);
  const CliResult ports = RunCli({"ports"}, cli.Options());
  EXPECT_NE(ports.out.find(phone->Path() + "\n"), std::string::npos) << Printed(ports);

  std::ofstream(cli.IniPath(), std::ios::binary) << Ini("");
  const CliResult portable = RunCli({"--help"}, cli.Options());
  EXPECT_NE(portable.out.find("Here that is " + cli.IniPath() + ".\n"), std::string::npos)
      << Printed(portable);
  const CliResult none = RunCli({"ports"}, cli.Options());
  EXPECT_EQ(none.out.find(phone->Path()), std::string::npos) << Printed(none);
}

TEST(CaptureSettingsTest, PortsListsTheStoredPortWhenItOpens) {
  std::optional<VphoneProcess> phone = VphoneProcess::Start({});
  ASSERT_TRUE(phone);
  CliCopy cli(Ini("ComPort=" + phone->Path() + "\r\n"));
  const CliResult result = RunCli({"ports"}, cli.Options());
  EXPECT_EQ(result.exitCode, 0) << Printed(result);
  EXPECT_NE(result.out.find(phone->Path() + "\n"), std::string::npos) << Printed(result);
  EXPECT_EQ(result.err, "");
}

}  // namespace
}  // namespace zorvik::testing
