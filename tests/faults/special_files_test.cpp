// What is no ordinary file, handed to zorvik-cli where a file or a port is
// expected: a port name that is a picture, a pipe or a device; a picture or
// raw file that goes to a device or a pipe; a settings file that is a pipe,
// a device, a folder or far too large. Nothing waits for ever, nothing fills
// the memory, and no device node or pipe is replaced by an ordinary file.
// The device nodes are the test's own, made with mknod in its folder (which
// takes root, as CI runs); their rows are left out otherwise.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <future>

#include "cli_fixture.h"
#include "fifo_reader.h"
#include "time_factor.h"

namespace zorvik::testing {
namespace {

using std::chrono::milliseconds;

bool HasLine(const std::string& text, std::string_view line) {
  return ("\n" + text).find("\n" + std::string(line) + "\n") != std::string::npos;
}

// A node like the system's null (3), zero (5), full (7) or urandom (9).
std::optional<std::string> Device(const TempDir& dir, const std::string& name, unsigned minor) {
  const std::string path = dir.File(name);
  if (mknod(path.c_str(), S_IFCHR | 0666, makedev(1, minor)) != 0) return std::nullopt;
  return path;
}

bool IsCharacterDevice(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0 && S_ISCHR(info.st_mode);
}

// "capture --port victim.png" once wrote "ATZ" over the picture, and a
// device that is no terminal kept a read spinning on its endless bytes.
TEST(PortsThatAreNoPorts, AreRefusedAtOnceAndNothingIsWrittenToThem) {
  TempDir dir;
  const std::string victim = dir.File("victim.png");
  WriteFileBytes(victim, TestCardBytes());
  const std::string pipe = dir.File("pipe");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  std::vector<std::string> ports{victim, pipe};
  for (const auto& [name, minor] :
       {std::pair{"null", 3u}, {"zero", 5u}, {"full", 7u}, {"urandom", 9u}}) {
    if (const auto node = Device(dir, name, minor)) ports.push_back(*node);
  }
  for (const std::string& port : ports) {
    SCOPED_TRACE(port);
    const std::string out = dir.File("out.png");
    const CliResult result = RunCli({"capture", "--port", port, "-o", out});
    EXPECT_EQ(result.exitCode, 1) << Printed(result);
    const std::string said = "zorvik-cli: cannot open " + port + ": not a serial port: ";
    EXPECT_NE(result.err.find(said), std::string::npos) << Printed(result);
    EXPECT_LE(result.elapsed, Ceiling(milliseconds(2000))) << Printed(result);
    EXPECT_LE(result.cpu, Ceiling(milliseconds(500))) << Printed(result);
    EXPECT_FALSE(std::filesystem::exists(out));
    std::printf("[ figures  ] port %-10s refused after %3lld ms, CPU %3lld ms\n",
                std::filesystem::path(port).filename().c_str(),
                static_cast<long long>(result.elapsed.count()),
                static_cast<long long>(result.cpu.count()));
  }
  EXPECT_EQ(ReadFileBytes(victim), TestCardBytes());
}

// As cp writes them: in place. A link leads to the device and stays a link.
TEST(OutputsThatAreDevices, AreWrittenInPlaceAndStayWhatTheyWere) {
  TempDir dir;
  const std::optional<std::string> null = Device(dir, "null.png", 3);
  if (!null) GTEST_SKIP() << "no device nodes for this user";
  const std::string link = dir.File("link.png");
  ASSERT_EQ(symlink(null->c_str(), link.c_str()), 0);
  std::optional<VphoneProcess> phone = VphoneProcess::Start({});
  ASSERT_TRUE(phone);
  for (const std::vector<std::string>& outputs : {std::vector<std::string>{"-o", *null},
                                                  {"-o", link, "--raw", *null},
                                                  {"-o", dir.File("picture.png"), "--raw", link}}) {
    std::vector<std::string> args{"capture", "--port", phone->Path()};
    args.insert(args.end(), outputs.begin(), outputs.end());
    const CliResult result = RunCli(args);
    EXPECT_EQ(result.exitCode, 0) << Printed(result);
    EXPECT_TRUE(IsCharacterDevice(*null));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
  }
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"link.png", "null.png", "picture.png"}));
}

TEST(OutputsThatArePipes, CarryThePictureAndStayPipes) {
  TempDir dir;
  const std::string pipe = dir.File("picture.png");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  std::future<std::vector<std::uint8_t>> read = ReadFifoToEnd(pipe);
  std::optional<VphoneProcess> phone = VphoneProcess::Start({});
  ASSERT_TRUE(phone);
  const CliResult result = RunCli({"capture", "--port", phone->Path(), "-o", pipe});
  ASSERT_EQ(result.exitCode, 0) << Printed(result);
  std::string why;
  const std::optional<DecodedImage> image = DecodePng(read.get(), why);
  ASSERT_TRUE(image) << why;
  EXPECT_EQ(CompareImages(*image, TestCardPicture()), "");
  struct stat info {};
  EXPECT_TRUE(lstat(pipe.c_str(), &info) == 0 && S_ISFIFO(info.st_mode));
}

// A settings file that can't be read is named with its reason, not taken for
// one without a port; it never blocks, never fills the memory and is never
// written. Given a port, the capture goes on with the defaults.
TEST(SettingsThatCantBeRead, AreNamedAndNeverBlockOrFillTheMemory) {
  struct Row {
    std::string name;
    std::function<bool(const std::string& ini)> make;
    std::string reason;
  };
  const Row rows[] = {
      {"a pipe nobody writes to",
       [](const std::string& ini) { return mkfifo(ini.c_str(), 0600) == 0; },
       "not an ordinary file"},
      {"a link to an endless device",
       [](const std::string& ini) {
         const std::string zero = std::filesystem::path(ini).parent_path() / "zero";
         return mknod(zero.c_str(), S_IFCHR | 0666, makedev(1, 5)) == 0 &&
                symlink(zero.c_str(), ini.c_str()) == 0;
       },
       "not an ordinary file"},
      {"a folder", [](const std::string& ini) { return std::filesystem::create_directory(ini); },
       std::strerror(EISDIR)},
      {"20 MB of line feeds",
       [](const std::string& ini) {
         WriteFileBytes(ini, std::vector<std::uint8_t>(20u << 20, '\n'));
         return true;
       },
       "larger than 16 MiB"},
  };
  std::optional<VphoneProcess> phone = VphoneProcess::Start({});
  ASSERT_TRUE(phone);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CliCopy cli(std::nullopt);
    if (!row.make(cli.IniPath())) {
      std::printf("[ skipped  ] %s: not for this user\n", row.name.c_str());
      continue;
    }
    const std::string said = "zorvik-cli: cannot read " + cli.IniPath() + ": " + row.reason;

    const CliResult noPort = RunCli({"capture", "-o", cli.Dir().File("a.png")}, cli.Options());
    EXPECT_EQ(noPort.exitCode, 2) << Printed(noPort);
    EXPECT_TRUE(HasLine(noPort.err, said)) << Printed(noPort);
    EXPECT_TRUE(HasLine(noPort.err, "zorvik-cli: no port: give --port")) << Printed(noPort);
    EXPECT_EQ(noPort.err.find("ComPort"), std::string::npos) << Printed(noPort);
    EXPECT_LE(noPort.elapsed, Ceiling(milliseconds(3000))) << Printed(noPort);
    // Far below what a read of the whole device or file took (16 GB, 1 GB),
    // and above what the sanitizers and valgrind add to a small program.
    EXPECT_LE(noPort.peakKb, 400 * 1024) << Printed(noPort);

    const std::string picture = cli.Dir().File("b.png");
    const CliResult withPort =
        RunCli({"capture", "--port", phone->Path(), "-o", picture}, cli.Options());
    EXPECT_EQ(withPort.exitCode, 0) << Printed(withPort);
    EXPECT_TRUE(HasLine(withPort.err, said)) << Printed(withPort);
    EXPECT_TRUE(std::filesystem::exists(picture));
    std::printf("[ figures  ] %-28s %5lld ms, peak %6ld KiB\n", row.name.c_str(),
                static_cast<long long>(noPort.elapsed.count()), noPort.peakKb);
  }
}

}  // namespace
}  // namespace zorvik::testing
