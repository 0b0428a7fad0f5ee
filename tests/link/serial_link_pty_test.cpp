// The serial link over a real pseudo-terminal: the test holds the master
// side, the link opens the slave side by its path, as it would a USB adapter.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <numeric>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "link/port.h"
#include "link/port_speed.h"
#include "link/serial_link.h"
#include "sys/interrupt.h"
#include "temp_dir.h"
#include "time_factor.h"

namespace zorvik {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using namespace std::chrono_literals;
using testing::Ceiling;

class PtyLink : public ::testing::Test {
 protected:
  void SetUp() override {
    std::array<char, 128> name{};
    ASSERT_EQ(openpty(&master_, &slave_, name.data(), nullptr, nullptr), 0) << std::strerror(errno);
    path_ = name.data();
  }
  void TearDown() override {
    CloseLink();
    if (master_ >= 0) ::close(master_);
    ::close(slave_);
  }

  // With `stop`, the link watches it.
  void OpenLink(std::int32_t baud = 115200, const std::atomic<bool>* stop = nullptr) {
    Result<Port> opened = Port::Open(SystemPortBackend(), path_, baud);
    ASSERT_TRUE(opened) << opened.error().reason;
    port_.emplace(std::move(*opened));
    link_.emplace(*port_, stop);
  }
  void CloseLink() {
    link_.reset();
    port_.reset();
  }

  void FromPhone(std::string_view bytes) const {
    ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }

  // Everything the link wrote that arrives within `waitMs` of quiet.
  std::string ToPhone(int waitMs = 200) const {
    std::string got;
    pollfd p{master_, POLLIN, 0};
    while (::poll(&p, 1, waitMs) > 0) {
      char chunk[512];
      const ssize_t n = ::read(master_, chunk, sizeof chunk);
      if (n <= 0) break;
      got.append(chunk, static_cast<std::size_t>(n));
    }
    return got;
  }

  termios SlaveSettings() const {
    termios t{};
    EXPECT_EQ(::tcgetattr(slave_, &t), 0);
    return t;
  }

  int master_ = -1;
  int slave_ = -1;
  std::string path_;
  std::optional<Port> port_;
  std::optional<SerialLink> link_;
};

Result<Port> OpenPath(const std::string& path, std::int32_t baud = 115200) {
  return Port::Open(SystemPortBackend(), path, baud);
}

TEST_F(PtyLink, ReadsLinesAndBlocksAndSendsLines) {
  OpenLink();
  FromPhone("ATZ\r\n\r\nOK\r\n");
  std::string every(256, '\0');
  std::iota(every.begin(), every.end(), '\0');  // XON, XOFF, ^C, CR, LF: all plain bytes
  FromPhone(every);

  LineRead line = link_->ReadLine(16, 1000);
  ASSERT_TRUE(line.ok());
  EXPECT_EQ(line.text, "ATZ");
  line = link_->ReadLine(16, 1000);
  ASSERT_TRUE(line.ok());
  EXPECT_EQ(line.text, "OK");
  const BlockRead block = link_->ReadBlock(256, 1000);
  ASSERT_TRUE(block.ok());
  EXPECT_EQ(std::string(block.bytes.begin(), block.bytes.end()), every);

  link_->SendLine("AT+SOS");
  EXPECT_EQ(ToPhone(), "AT+SOS\r\n");
  link_->SendLine("");
  EXPECT_EQ(ToPhone(), "\r\n");
  link_->SendLine(every);  // no output processing either
  EXPECT_EQ(ToPhone(), every + "\r\n");
}

TEST_F(PtyLink, LineArrivingInPiecesIsWaitedFor) {
  OpenLink();
  std::thread phone([this] {
    std::this_thread::sleep_for(milliseconds(100));
    FromPhone("+FSFR:");
    std::this_thread::sleep_for(milliseconds(100));
    FromPhone(" 154880\r\n");
  });
  const LineRead line = link_->ReadLine(32, 3000);
  phone.join();
  ASSERT_TRUE(line.ok());
  EXPECT_EQ(line.text, "+FSFR: 154880");
}

TEST_F(PtyLink, SettingsAreRawAndRestoredAtClose) {
  const termios before = SlaveSettings();
  ASSERT_NE(before.c_lflag & ICANON, 0u);  // a fresh terminal is in line mode

  OpenLink();
  const termios raw = SlaveSettings();
  EXPECT_EQ(raw.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
  EXPECT_EQ(raw.c_iflag & (IXON | IXOFF | IXANY | ICRNL | INLCR | IGNCR | ISTRIP), 0u);
  EXPECT_EQ(raw.c_oflag & OPOST, 0u);
  EXPECT_EQ(raw.c_cflag & (CSIZE | PARENB | CSTOPB | HUPCL | CRTSCTS), static_cast<tcflag_t>(CS8));
  EXPECT_EQ(raw.c_cflag & (CLOCAL | CREAD), static_cast<tcflag_t>(CLOCAL | CREAD));
  EXPECT_EQ(raw.c_cc[VMIN], 0);
  EXPECT_EQ(raw.c_cc[VTIME], 0);
  EXPECT_EQ(cfgetospeed(&raw), static_cast<speed_t>(B115200));
  // No parity of any kind: a pseudo-terminal clears PARENB whatever it is
  // given, but the bits that tell odd from even and mark from space stay.
  EXPECT_EQ(raw.c_cflag & (PARODD | CMSPAR), 0u);
  EXPECT_EQ(raw.c_iflag & INPCK, 0u);

  CloseLink();
  const termios after = SlaveSettings();
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_cflag, before.c_cflag & ~static_cast<tcflag_t>(HUPCL));
}

TEST_F(PtyLink, SpeedsWithoutAStandardCodeAreAccepted) {
  for (const std::int32_t baud : {250000, 1250000}) {
    SCOPED_TRACE(baud);
    OpenLink(baud);
    EXPECT_EQ(posix::ReadArbitrarySpeed(slave_), static_cast<std::uint32_t>(baud));
    FromPhone("OK\r\n");
    EXPECT_TRUE(link_->ReadLine(8, 1000).ok());
    CloseLink();
  }
}

TEST_F(PtyLink, HeldPortCannotBeOpenedAgain) {
  OpenLink();
  const Result<Port> second = OpenPath(path_);
  ASSERT_FALSE(second);
  // The reason alone, as on Windows: the caller names the port.
  EXPECT_EQ(second.error().reason, InUseByAnotherProgram());

  // Another process runs into the same lock.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) ::_exit(OpenPath(path_) ? 1 : 0);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the child opened a port that was held";

  // The holder's own reads are not disturbed by the failed attempts.
  FromPhone("OK\r\n");
  EXPECT_TRUE(link_->ReadLine(8, 1000).ok());

  CloseLink();
  EXPECT_TRUE(OpenPath(path_)) << "the port stayed locked after it was given back";
}

// Only a terminal is a port: nothing is written to anything else, and a
// device that is no terminal can't keep a read spinning on its endless bytes.
TEST(PortOpen, WhatIsNoTerminalIsRefusedAtOnceAndLeftAsItWas) {
  testing::TempDir folder;
  const std::string file = folder.File("victim.png");
  const std::vector<std::uint8_t> picture(1000, 0x89);
  testing::WriteBytes(file, picture);
  const std::string pipe = folder.File("pipe");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  std::vector<std::string> names{file, pipe};
  // The system's null, zero, full and urandom, as nodes of the test's own.
  for (const unsigned minor : {3u, 5u, 7u, 9u}) {
    const std::string node = folder.File("device" + std::to_string(minor));
    if (::mknod(node.c_str(), S_IFCHR | 0666, makedev(1, minor)) == 0) names.push_back(node);
  }
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const auto start = Clock::now();
    const Result<Port> port = OpenPath(name);
    ASSERT_FALSE(port);
    EXPECT_LT(Clock::now() - start, Ceiling(milliseconds(500)));
    // The system's reason: ENOTTY for most, EINVAL from the random device.
    const std::string said = NotASerialPort("");
    const std::string& reason = port.error().reason;
    EXPECT_EQ(reason.rfind(said, 0), 0u) << reason;
    EXPECT_GT(reason.size(), said.size()) << reason;
  }
  EXPECT_EQ(testing::ReadBytes(file), picture);
}

// A speed the terminal reports back other than it was asked is refused;
// a pseudo-terminal takes every speed, so the rule is shown on the reading.
TEST(PortOpen, ASpeedCountsAsTakenWithinTwoPercent) {
  struct Case {
    std::uint32_t asked;
    std::uint32_t reported;
    bool taken;
  } cases[] = {{250000, 250000, true},
               {250000, 245000, true},
               {250000, 255000, true},
               {250000, 244999, false},
               {250000, 255001, false},
               {1215752191, 9600, false},
               {1, 1, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(posix::SpeedTaken(c.reported, c.asked), c.taken) << c.asked << " " << c.reported;
  }
}

// An interrupt puts the port's settings back, as a close would, releases
// it, and ends the program by the signal; later runs find the port's own
// settings, not a raw state left behind.
TEST_F(PtyLink, AnInterruptPutsThePortBackAndReleasesIt) {
  const termios before = SlaveSettings();
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      CleanUpOnInterrupt();
      const Result<Port> port = OpenPath(path_, 9600);
      if (!port) ::_exit(3);
      std::raise(signal);
      ::_exit(4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), signal);
    const termios after = SlaveSettings();
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_EQ(after.c_cflag, before.c_cflag & ~static_cast<tcflag_t>(HUPCL));
    EXPECT_EQ(cfgetospeed(&after), cfgetospeed(&before));
    // Nobody holds it: this process opens it at once.
    OpenLink();
    CloseLink();
  }
}

TEST(PortOpen, MissingDeviceGivesTheSystemsReason) {
  const Result<Port> port = OpenPath("/dev/zorvik-no-such-port");
  ASSERT_FALSE(port);
  EXPECT_EQ(port.error().reason, std::strerror(ENOENT));
}

double CpuSeconds() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
  };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// A pulled cable: every read fails at once. The reads must still run to
// their limit, and without spinning on the failure.
TEST_F(PtyLink, VanishedDeviceTimesOutWithoutSpinning) {
  OpenLink();
  ::close(master_);
  master_ = -1;

  constexpr std::uint32_t kLimitMs = 700;
  const double cpuBefore = CpuSeconds();
  const auto start = Clock::now();
  EXPECT_FALSE(link_->ReadLine(8, kLimitMs).ok());
  const auto afterLine = Clock::now();
  EXPECT_FALSE(link_->ReadBlock(4, kLimitMs).ok());
  const auto end = Clock::now();
  const double cpu = CpuSeconds() - cpuBefore;

  EXPECT_GE(afterLine - start, milliseconds(kLimitMs));
  EXPECT_LT(afterLine - start, milliseconds(kLimitMs) + Ceiling(1500ms));
  EXPECT_GE(end - afterLine, milliseconds(kLimitMs));
  EXPECT_LT(end - afterLine, milliseconds(kLimitMs) + Ceiling(1500ms));
  EXPECT_LT(cpu, Ceiling(0.2) * Seconds(end - start)) << cpu << " s of processor time";

  // Writing to the vanished device gives up too.
  const auto writeStart = Clock::now();
  link_->SendLine("AT");
  EXPECT_LT(Clock::now() - writeStart, Ceiling(2500ms));
}

TEST_F(PtyLink, SilentPhoneTimesOutWithoutSpinning) {
  OpenLink();
  constexpr std::uint32_t kLimitMs = 500;
  const double cpuBefore = CpuSeconds();
  const auto start = Clock::now();
  EXPECT_FALSE(link_->ReadLine(8, kLimitMs).ok());
  const auto elapsed = Clock::now() - start;
  EXPECT_GE(elapsed, milliseconds(kLimitMs));
  EXPECT_LT(elapsed, milliseconds(kLimitMs) + Ceiling(1500ms));
  EXPECT_LT(CpuSeconds() - cpuBefore, Ceiling(0.2) * Seconds(elapsed));
}

// Nobody reads the other side: the write gives up instead of hanging.
TEST_F(PtyLink, WriteToAFullDeviceIsBounded) {
  OpenLink();
  const std::string big(1 << 20, 'x');
  const auto start = Clock::now();
  link_->SendLine(big);
  EXPECT_LT(Clock::now() - start, Ceiling(5000ms));
}

// A stop asked for from another thread ends a long wait at once, and the
// port given back then has its own settings again.
TEST_F(PtyLink, AStopFromAnotherThreadEndsAWaitAndThePortComesBack) {
  const termios before = SlaveSettings();
  std::atomic<bool> stop{false};
  OpenLink(115200, &stop);
  std::thread stopper([&stop] {
    std::this_thread::sleep_for(100ms);
    stop = true;
  });
  const auto start = Clock::now();
  const LineRead read = link_->ReadLine(8, 10000);
  stopper.join();
  EXPECT_EQ(read.status, ReadStatus::kStopped);
  EXPECT_LT(Clock::now() - start, Ceiling(1500ms)) << "well before the 10 s limit";
  CloseLink();
  const termios after = SlaveSettings();
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_cflag, before.c_cflag & ~static_cast<tcflag_t>(HUPCL));
}

}  // namespace
}  // namespace zorvik
