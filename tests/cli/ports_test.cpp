// zorvik-cli ports --probe against virtual phones on pseudo-terminals: the
// one that answers is printed, a silent one costs its second and no more, a
// held one gets a note, and every port is left as it was found. Only the
// terminals named are probed (--only): the machine's own ports are never
// sent a byte.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "cli_fixture.h"
#include "link/port.h"
#include "time_factor.h"

namespace zorvik::testing {
namespace {

using std::chrono::milliseconds;

// The terminal's settings as anyone who opens it sees them.
std::optional<termios> SettingsOf(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  termios settings{};
  const bool got = ::tcgetattr(fd, &settings) == 0;
  ::close(fd);
  if (!got) return std::nullopt;
  return settings;
}

bool SameSettings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0 &&
         cfgetispeed(&a) == cfgetispeed(&b) && cfgetospeed(&a) == cfgetospeed(&b);
}

// Nobody holds it: an exclusive lock can be had at once.
bool Free(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return false;
  const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  ::close(fd);
  return free;
}

class ProbeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    phone_ = VphoneProcess::Start({});
    silent_ = VphoneProcess::Start({"--silent"});
    ASSERT_TRUE(phone_ && silent_) << "the virtual phones did not start";
  }

  CliResult Probe(std::vector<std::string> ports) {
    ports.insert(ports.begin(), {"ports", "--probe", "--only"});
    return RunCli(std::move(ports), cli_.Options());
  }

  CliCopy cli_{std::nullopt};
  std::optional<VphoneProcess> phone_;
  std::optional<VphoneProcess> silent_;
};

TEST_F(ProbeTest, PrintsThePortWhereAPhoneAnswersAndLeavesEveryPortAsItWas) {
  const std::optional<termios> before = SettingsOf(phone_->Path());
  const std::optional<termios> silentBefore = SettingsOf(silent_->Path());
  ASSERT_TRUE(before && silentBefore);

  const CliResult result = Probe({silent_->Path(), phone_->Path()});
  EXPECT_EQ(result.exitCode, 0) << Printed(result);
  EXPECT_EQ(result.out, phone_->Path() + "\n") << Printed(result);
  EXPECT_EQ(result.err, "");
  // The silent one cost its second, not the capture's four.
  EXPECT_GE(result.elapsed, milliseconds(1000));
  EXPECT_LT(result.elapsed, Ceiling(milliseconds(3000))) << Printed(result);

  // Only "AT" was sent, and both ports are free again with the settings they had.
  EXPECT_EQ(phone_->ReceivedLinesOnceQuiet(), std::vector<std::string>{"AT"});
  EXPECT_EQ(silent_->ReceivedLinesOnceQuiet(), std::vector<std::string>{"AT"});
  for (const auto& [path, settings] :
       {std::pair{phone_->Path(), *before}, std::pair{silent_->Path(), *silentBefore}}) {
    SCOPED_TRACE(path);
    EXPECT_TRUE(Free(path));
    const std::optional<termios> after = SettingsOf(path);
    ASSERT_TRUE(after);
    EXPECT_TRUE(SameSettings(settings, *after));
  }
}

// No phone anywhere: standard output lists none, and the person hears so,
// with what each port answered; verbose, also when a phone was found.
TEST_F(ProbeTest, WithoutAPhoneSaysSoAndWhatEachPortAnswered) {
  const CliResult result = Probe({silent_->Path()});
  EXPECT_EQ(result.exitCode, 0) << Printed(result);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err,
            "zorvik-cli: no phone answers 'AT' with 'OK' on any port\n"
            "  " +
                silent_->Path() + ": nothing came back\n");

  const CliResult verbose = Probe({"-v", phone_->Path()});
  EXPECT_EQ(verbose.out, phone_->Path() + "\n");
  EXPECT_EQ(verbose.err, "  " + phone_->Path() + ": answered 'AT'\n");

  const CliResult quiet = Probe({"-q", silent_->Path()});
  EXPECT_EQ(quiet.err, "");
}

TEST_F(ProbeTest, APortHeldByAnotherProgramIsSkippedWithANote) {
  Result<Port> holder = Port::Open(SystemPortBackend(), phone_->Path(), 115200);
  ASSERT_TRUE(holder) << holder.error().reason;
  const CliResult result = Probe({phone_->Path(), "/dev/zorvik-no-such-port"});
  holder->Close();

  EXPECT_EQ(result.exitCode, 0) << Printed(result);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err,
            "zorvik-cli: skipped " + phone_->Path() +
                ": in use by another program\n"
                "zorvik-cli: skipped /dev/zorvik-no-such-port: No such file or directory\n"
                "zorvik-cli: no phone answers 'AT' with 'OK' on any port\n");
  EXPECT_TRUE(phone_->ReceivedLinesOnceQuiet().empty());
}

// A port that is there but that this user may not open: `ports` names it
// with the reason instead of hiding it, and a capture says how to get in.
// It takes a device node of the test's own and another user: root only.
TEST(PortsWithoutAccess, AreNamedWithTheReasonAndTheWayIn) {
  const group* dialout = getgrnam("dialout");
  if (geteuid() != 0 || dialout == nullptr || UnderValgrind()) {
    GTEST_SKIP() << "needs root, to make a device node and run as another user, and no valgrind";
  }
  CliCopy cli(std::nullopt);
  const std::string node = cli.Dir().File("ttyZorvik0");
  ASSERT_EQ(mknod(node.c_str(), S_IFCHR | 0660, makedev(1, 3)), 0);
  ASSERT_EQ(chown(node.c_str(), 0, dialout->gr_gid), 0);
  ASSERT_EQ(chmod(node.c_str(), 0660), 0);
  ASSERT_EQ(chmod(cli.Dir().Path().c_str(), 0755), 0);
  std::ofstream(cli.IniPath(), std::ios::binary) << "[General]\r\nComPort=" << node << "\r\n";
  CliOptions options = cli.Options();
  options.user = 65534;  // nobody

  const std::string refused = "zorvik-cli: " + node + " is there, but cannot be opened: ";
  const std::string wayIn = "zorvik-cli: " + node +
                            " may be opened by the group 'dialout': join it (sudo usermod -aG "
                            "dialout $USER), then log in again\n";
  const CliResult ports = RunCli({"ports"}, options);
  EXPECT_EQ(ports.exitCode, 0) << Printed(ports);
  EXPECT_EQ(ports.out.find(node), std::string::npos) << Printed(ports);
  EXPECT_NE(ports.err.find(refused + std::strerror(EACCES) + "\n" + wayIn), std::string::npos)
      << Printed(ports);

  const CliResult capture = RunCli({"capture", "-o", "-"}, options);
  EXPECT_EQ(capture.exitCode, 1) << Printed(capture);
  EXPECT_TRUE(capture.err.ends_with("zorvik-cli: cannot open " + node + " (ComPort in " +
                                    cli.IniPath() + "): " + std::strerror(EACCES) + "\n" + wayIn))
      << Printed(capture);
}

// The stored port is probed first, so here no other port is ever tried.
TEST(AutoPortTest, CapturesFromTheFirstPortWhereAPhoneAnswers) {
  std::optional<VphoneProcess> phone = VphoneProcess::Start({});
  ASSERT_TRUE(phone);
  CliCopy cli("[General]\r\nComPort=" + phone->Path() + "\r\n");
  const std::string picture = cli.Dir().File("auto.png");
  const CliResult result = RunCli({"capture", "--port", "auto", "-o", picture}, cli.Options());
  ASSERT_EQ(result.exitCode, 0) << Printed(result);
  EXPECT_TRUE(result.err.starts_with("zorvik-cli: a phone answers on " + phone->Path() +
                                     "; capturing from it\n"))
      << Printed(result);
  std::string why;
  const std::optional<DecodedImage> image = DecodePng(ReadFileBytes(picture), why);
  ASSERT_TRUE(image) << why;
  EXPECT_EQ(CompareImages(*image, TestCardPicture()), "");
  const std::vector<std::string> heard = phone->ReceivedLinesOnceQuiet();
  ASSERT_GE(heard.size(), 2u) << ReceivedText(heard);
  EXPECT_EQ(heard[0], "AT");
  EXPECT_EQ(heard[1], "ATZ");
}

}  // namespace
}  // namespace zorvik::testing
