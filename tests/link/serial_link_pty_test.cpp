// The serial link over a real pseudo-terminal: the test holds the master
// side, the link opens the slave side by its path, as it would a USB adapter.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "link/port_speed.h"
#include "link/serial_link.h"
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
    link_.Close(handle_);
    if (master_ >= 0) ::close(master_);
    ::close(slave_);
  }

  void OpenLink(std::int32_t baud = 115200, std::int32_t parity = 0) {
    handle_ = link_.Open(path_.c_str(), baud, parity);
    ASSERT_GE(handle_, 0) << link_.LastError();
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
  SerialLink link_;
  std::int32_t handle_ = kNoPort;
};

TEST_F(PtyLink, ReadsLinesAndBlocksAndSendsLines) {
  OpenLink();
  FromPhone("ATZ\r\n\r\nOK\r\n");
  std::string every(256, '\0');
  std::iota(every.begin(), every.end(), '\0');  // XON, XOFF, ^C, CR, LF: all plain bytes
  FromPhone(every);

  std::vector<char> line(16);
  ASSERT_TRUE(link_.ReadLine(handle_, line, 1000));
  EXPECT_EQ(LineText(line), "ATZ");
  ASSERT_TRUE(link_.ReadLine(handle_, line, 1000));
  EXPECT_EQ(LineText(line), "OK");
  std::vector<std::uint8_t> block(256);
  ASSERT_TRUE(link_.ReadBlock(handle_, block, 1000));
  EXPECT_EQ(std::string(block.begin(), block.end()), every);

  link_.SendLine(handle_, "AT+SOS");
  EXPECT_EQ(ToPhone(), "AT+SOS\r\n");
  link_.SendLine(handle_, "");
  EXPECT_EQ(ToPhone(), "\r\n");
  link_.SendLine(handle_, every);  // no output processing either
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
  std::vector<char> line(32);
  const bool ok = link_.ReadLine(handle_, line, 3000);
  phone.join();
  ASSERT_TRUE(ok);
  EXPECT_EQ(LineText(line), "+FSFR: 154880");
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

  link_.Close(handle_);
  handle_ = kNoPort;
  const termios after = SlaveSettings();
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_cflag, before.c_cflag & ~static_cast<tcflag_t>(HUPCL));
}

TEST_F(PtyLink, ParityCodes) {
  struct Case {
    std::int32_t code;
    tcflag_t flags;
  };
  const Case cases[] = {{0, 0},
                        {1, PARENB | PARODD},
                        {2, PARENB},
                        {3, PARENB | PARODD | CMSPAR},
                        {4, PARENB | CMSPAR}};
  for (const Case& c : cases) {
    SCOPED_TRACE("parity code " + std::to_string(c.code));
    OpenLink(9600, c.code);
    // A pseudo-terminal clears PARENB whatever it is given; the bits that
    // tell odd from even and mark from space stay.
    constexpr tcflag_t kKept = PARODD | CMSPAR;
    EXPECT_EQ(SlaveSettings().c_cflag & kKept, c.flags & kKept);
    link_.Close(handle_);
    handle_ = kNoPort;
  }
}

TEST_F(PtyLink, SpeedsWithoutAStandardCodeAreAccepted) {
  for (const std::int32_t baud : {250000, 1250000}) {
    SCOPED_TRACE(baud);
    OpenLink(baud);
    EXPECT_EQ(posix::ReadArbitrarySpeed(slave_), static_cast<std::uint32_t>(baud));
    FromPhone("OK\r\n");
    std::vector<char> line(8);
    EXPECT_TRUE(link_.ReadLine(handle_, line, 1000));
    link_.Close(handle_);
    handle_ = kNoPort;
  }
}

TEST_F(PtyLink, HeldPortCannotBeOpenedAgain) {
  OpenLink();
  SerialLink second;
  EXPECT_LT(second.Open(path_.c_str(), 115200, 0), 0);
  // The reason alone, as on Windows: the caller names the port.
  EXPECT_EQ(second.LastError(), "in use by another program");

  // Another process runs into the same lock.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    SerialLink other;
    ::_exit(other.Open(path_.c_str(), 115200, 0) < 0 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the child opened a port that was held";

  // The holder's own reads are not disturbed by the failed attempts.
  FromPhone("OK\r\n");
  std::vector<char> line(8);
  EXPECT_TRUE(link_.ReadLine(handle_, line, 1000));

  link_.Close(handle_);
  handle_ = second.Open(path_.c_str(), 115200, 0);
  EXPECT_GE(handle_, 0) << "the port stayed locked after Close";
  second.Close(handle_);
  handle_ = kNoPort;
}

TEST(PortOpen, MissingDeviceGivesMinusOneAndTheSystemsReason) {
  SerialLink link;
  EXPECT_EQ(link.Open("/dev/zorvik-no-such-port", 115200, 0), -1);
  EXPECT_EQ(link.LastError(), std::strerror(ENOENT));
  link.Close(kNoPort);  // harmless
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
  std::vector<char> line(8);
  EXPECT_FALSE(link_.ReadLine(handle_, line, kLimitMs));
  const auto afterLine = Clock::now();
  std::vector<std::uint8_t> block(4);
  EXPECT_FALSE(link_.ReadBlock(handle_, block, kLimitMs));
  const auto end = Clock::now();
  const double cpu = CpuSeconds() - cpuBefore;

  EXPECT_GE(afterLine - start, milliseconds(kLimitMs));
  EXPECT_LT(afterLine - start, milliseconds(kLimitMs) + Ceiling(1500ms));
  EXPECT_GE(end - afterLine, milliseconds(kLimitMs));
  EXPECT_LT(end - afterLine, milliseconds(kLimitMs) + Ceiling(1500ms));
  EXPECT_LT(cpu, Ceiling(0.2) * Seconds(end - start)) << cpu << " s of processor time";

  // Writing to the vanished device gives up too.
  const auto writeStart = Clock::now();
  link_.SendLine(handle_, "AT");
  EXPECT_LT(Clock::now() - writeStart, Ceiling(2500ms));
}

TEST_F(PtyLink, SilentPhoneTimesOutWithoutSpinning) {
  OpenLink();
  constexpr std::uint32_t kLimitMs = 500;
  const double cpuBefore = CpuSeconds();
  const auto start = Clock::now();
  std::vector<char> line(8);
  EXPECT_FALSE(link_.ReadLine(handle_, line, kLimitMs));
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
  link_.SendLine(handle_, big);
  EXPECT_LT(Clock::now() - start, Ceiling(5000ms));
}

}  // namespace
}  // namespace zorvik
