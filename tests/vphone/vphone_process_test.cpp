// The virtual phone as a process, over a real pseudo-terminal, talked to
// with plain open/read/write as any serial program would.
#include "vphone_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "time_factor.h"
#include "vphone/phone_model.h"

namespace zorvik::testing {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The terminal opened as a serial port; it is left with the settings the
// phone gave it, which must be raw for the bytes to come through unchanged.
class Port {
 public:
  explicit Port(const std::string& path) : fd_(::open(path.c_str(), O_RDWR | O_NOCTTY)) {
    EXPECT_GE(fd_, 0) << path << ": " << std::strerror(errno);
  }
  ~Port() {
    if (fd_ >= 0) ::close(fd_);
  }
  Port(const Port&) = delete;
  Port& operator=(const Port&) = delete;

  void Send(std::string_view text) {
    ASSERT_EQ(::write(fd_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }

  // Reads until `count` bytes have come, the port ends, or `limit` passes.
  std::string Read(std::size_t count, std::chrono::milliseconds limit = 5000ms) {
    const auto deadline = Clock::now() + limit;
    std::string bytes;
    while (bytes.size() < count && Clock::now() < deadline) {
      pollfd wait{fd_, POLLIN, 0};
      if (::poll(&wait, 1, 20) <= 0) continue;
      char buffer[4096];
      const ssize_t got = ::read(fd_, buffer, std::min(sizeof buffer, count - bytes.size()));
      if (got <= 0) {
        ended_ = true;
        break;
      }
      bytes.append(buffer, static_cast<std::size_t>(got));
    }
    return bytes;
  }
  // The last Read met the end of the line: end of file or an error (EIO).
  bool Ended() const { return ended_; }

 private:
  int fd_;
  bool ended_ = false;
};

TEST(VphoneProcess, AnswersOverARealTerminal) {
  std::optional<VphoneProcess> phone = VphoneProcess::Start({});
  ASSERT_TRUE(phone);
  Port port(phone->Path());
  port.Send("ATZ\r\n");
  EXPECT_EQ(port.Read(9), "ATZ\r\nOK\r\n");
  port.Send("AT+FSFR=-1,\"screenshot.raw\"\r\n");
  const std::string refusal = "AT+FSFR=-1,\"screenshot.raw\"\r\n+CME ERROR: 2000\r\n";
  EXPECT_EQ(port.Read(refusal.size()), refusal);
  EXPECT_EQ(phone->ReceivedLines(),
            (std::vector<std::string>{"ATZ", "AT+FSFR=-1,\"screenshot.raw\""}));
  EXPECT_EQ(phone->Stop(), 0);
}

TEST(VphoneProcess, AnswersAgainAfterThePortIsClosedAndOpened) {
  std::optional<VphoneProcess> phone = VphoneProcess::Start({});
  ASSERT_TRUE(phone);
  for (int open = 0; open < 3; ++open) {
    Port port(phone->Path());
    port.Send("AT\r\n");
    EXPECT_EQ(port.Read(8), "AT\r\nOK\r\n") << "open " << open;
  }
}

TEST(VphoneProcess, LinksTheTerminalAndRemovesTheLinkWhenStopped) {
  std::optional<VphoneProcess> phone;
  const TempDir dir;
  const std::string link = dir.File("phone");
  std::ofstream(link) << "in the way";
  phone = VphoneProcess::Start({"--link", link});
  ASSERT_TRUE(phone);
  EXPECT_EQ(std::filesystem::read_symlink(link), phone->Path());
  {
    Port port(link);
    port.Send("ATZ\r\n");
    EXPECT_EQ(port.Read(9), "ATZ\r\nOK\r\n");
  }
  EXPECT_EQ(phone->Stop(), 0);
  EXPECT_FALSE(std::filesystem::is_symlink(link));
}

TEST(VphoneProcess, APulledCableEndsThePhoneAndTheLine) {
  const TempDir dir;
  const std::string link = dir.File("phone");
  std::optional<VphoneProcess> phone =
      VphoneProcess::Start({"--pull-at", "header", "--link", link});
  ASSERT_TRUE(phone);
  Port port(phone->Path());
  port.Send("AT+SOS\r\nAT+FSFR=-1,\"screenshot.raw\"\r\n");
  // The echo and half the header reach the computer before the line goes dead.
  const std::string header = "+FSFR: \"screenshot.raw\",0,0,0,154880\r\n";
  const std::string expected =
      "AT+SOS\r\nOK\r\nAT+FSFR=-1,\"screenshot.raw\"\r\n" + header.substr(0, header.size() / 2);
  EXPECT_EQ(port.Read(expected.size()), expected);
  EXPECT_EQ(phone->WaitForExit(5000ms), 0);
  EXPECT_EQ(port.Read(1, 2000ms), "");
  EXPECT_TRUE(port.Ended());
  EXPECT_FALSE(std::filesystem::is_symlink(link));
}

// Over the terminal a flood goes on for as long as the client reads, and a
// reset ends it: the answer to the reset follows what was on its way.
TEST(VphoneProcess, AFloodGoesOnUntilAReset) {
  std::optional<VphoneProcess> phone = VphoneProcess::Start({"--flood-at", "sos"});
  ASSERT_TRUE(phone);
  Port port(phone->Path());
  port.Send("AT+SOS\r\n");
  const std::string flood = port.Read(300000);
  ASSERT_EQ(flood.size(), 300000u);
  EXPECT_EQ(flood.substr(8, vphone::kFloodBlock.size()), vphone::kFloodBlock);
  EXPECT_EQ(flood.find_first_of("\r\n", 8), std::string::npos);
  port.Send("ATZ\r\n");
  std::string rest;
  for (int read = 0; read < 100 && !rest.ends_with("ATZ\r\nOK\r\n"); ++read) {
    rest += port.Read(4096, 100ms);
  }
  ASSERT_TRUE(rest.ends_with("ATZ\r\nOK\r\n")) << "no answer to the reset";
  EXPECT_EQ(port.Read(1, 300ms), "") << "the flood went on after the reset";
}

TEST(VphoneProcess, SendsAtTheLineRate) {
  std::optional<VphoneProcess> phone = VphoneProcess::Start({"--baud", "9600"});
  ASSERT_TRUE(phone);
  Port port(phone->Path());
  // 950 bytes of echo and 7 of ERROR: a little under a second at 960 bytes a second.
  const std::string command(948, 'X');
  const auto start = Clock::now();
  port.Send(command + "\r\n");
  EXPECT_EQ(port.Read(957), command + "\r\nERROR\r\n");
  const auto took = Clock::now() - start;
  EXPECT_GE(took, 900ms);  // never faster than the line
  EXPECT_LT(took, Ceiling(5s));
}

// A test that dies without stopping its phone leaves none behind: the phone
// stops when the reader of its output goes away.
TEST(VphoneProcess, StopsWhenWhoeverStartedItIsGone) {
  const TempDir dir;
  const std::string link = dir.File("phone");
  int output[2];
  ASSERT_EQ(::pipe(output), 0);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::dup2(output[1], STDOUT_FILENO);
    ::close(output[0]);
    ::close(output[1]);
    ::execl(ZORVIK_BIN_DIR "/zorvik-vphone", "zorvik-vphone", "--link", link.c_str(), nullptr);
    ::_exit(127);
  }
  ::close(output[1]);
  char first[64] = {};
  ASSERT_GT(::read(output[0], first, sizeof first - 1), 0);  // the terminal's path: it runs
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  ::close(output[0]);
  int status = 0;
  const auto deadline = Clock::now() + 5s;
  while (::waitpid(pid, &status, WNOHANG) == 0 && Clock::now() < deadline) {
    std::this_thread::sleep_for(10ms);
  }
  if (Clock::now() >= deadline) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    FAIL() << "the phone kept running";
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_FALSE(std::filesystem::is_symlink(link));
}

TEST(VphoneProcess, DoesNotStartWithBadOptions) {
  EXPECT_FALSE(VphoneProcess::Start({"--chunk", "0"}));
  EXPECT_FALSE(VphoneProcess::Start({"--raw", "/nonexistent/screen.raw"}));
}

}  // namespace
}  // namespace zorvik::testing
