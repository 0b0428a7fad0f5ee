#include "capture_run.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

#include "child_process.h"
#include "vphone/test_card.h"

namespace zorvik::bench {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr auto kStartLimit = std::chrono::seconds(5);
constexpr auto kCaptureLimit = std::chrono::seconds(90);
// The baud the CLI asks for when the phone is not paced; a pseudo-terminal
// ignores it.
constexpr std::uint32_t kUnpacedCliBaud = 115200;

std::int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
      .count();
}

double Seconds(std::chrono::nanoseconds t) { return std::chrono::duration<double>(t).count(); }

class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

// A fresh folder for one run's files, removed with them.
class RunDir {
 public:
  RunDir() {
    std::string pattern = (fs::temp_directory_path() / "zorvik-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  RunDir(const RunDir&) = delete;
  RunDir& operator=(const RunDir&) = delete;
  ~RunDir() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  bool Made() const { return !path_.empty(); }
  std::string File(const char* name) const { return (path_ / name).string(); }

 private:
  fs::path path_;
};

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The first line of the child's output (the phone prints its terminal's
// path there), or nothing when none comes in time.
std::optional<std::string> FirstLine(int fd, std::chrono::milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  std::string text;
  while (Clock::now() < deadline) {
    pollfd p{fd, POLLIN, 0};
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (::poll(&p, 1, static_cast<int>(left.count()) + 1) <= 0) continue;
    char buffer[256];
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got <= 0) return std::nullopt;
    text.append(buffer, static_cast<std::size_t>(got));
    if (const std::size_t end = text.find('\n'); end != std::string::npos) {
      return text.substr(0, end);
    }
  }
  return std::nullopt;
}

// Cuts the log stream into lines, each timed when its end was read.
class LogReader {
 public:
  explicit LogReader(int fd) : fd_(fd) {}

  void ReadWaiting() {
    char buffer[4096];
    for (;;) {
      const ssize_t got = ::read(fd_, buffer, sizeof buffer);
      if (got <= 0) return;
      const std::int64_t at = NowNs();
      for (ssize_t i = 0; i < got; ++i) {
        if (buffer[i] == '\n') {
          lines_.push_back({std::exchange(partial_, {}), at});
        } else {
          partial_ += buffer[i];
        }
      }
    }
  }
  const std::vector<LoggedLine>& Lines() const { return lines_; }

 private:
  int fd_;
  std::string partial_;
  std::vector<LoggedLine> lines_;
};

std::string FirstLineOf(const std::string& text) { return text.substr(0, text.find('\n')); }

}  // namespace

CaptureRun RunCapture(const CaptureSetup& setup) {
  CaptureRun run;
  const RunDir dir;
  if (!dir.Made()) {
    run.error = std::string("can't make a temporary folder: ") + std::strerror(errno);
    return run;
  }
  const std::string logPath = dir.File("phone.log");
  const std::string rawPath = dir.File("shot.raw");
  const std::string cliErr = dir.File("cli.err");
  if (::mkfifo(logPath.c_str(), 0600) != 0) {
    run.error = "mkfifo " + logPath + ": " + std::strerror(errno);
    return run;
  }
  // Read and write: the FIFO never reports a hang-up, and the phone's open
  // of it for writing does not wait for a reader.
  const Fd log(::open(logPath.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
  if (log.get() < 0) {
    run.error = "open " + logPath + ": " + std::strerror(errno);
    return run;
  }

  std::vector<std::string> phoneArgs{setup.binDir + "/zorvik-vphone", "--log", logPath, "--baud",
                                     std::to_string(setup.baud)};
  if (setup.silentPhone) phoneArgs.emplace_back("--silent");
  ChildProcess phone;
  if (!phone.Start(phoneArgs, {{}, true}, dir.File("vphone.err"), run.error)) return run;
  const std::optional<std::string> terminal = FirstLine(phone.OutputFd(), kStartLimit);
  if (!terminal) {
    run.error = "zorvik-vphone gave no terminal: " + FirstLineOf(FileText(dir.File("vphone.err")));
    return run;
  }

  const std::uint32_t cliBaud = setup.baud == 0 ? kUnpacedCliBaud : setup.baud;
  const bool series = setup.count > 1;
  std::vector<std::string> cliArgs{setup.binDir + "/zorvik-cli",
                                   "capture",
                                   "--port",
                                   *terminal,
                                   "--baud",
                                   std::to_string(cliBaud),
                                   "--no-pims",
                                   "--dir",
                                   "/",
                                   "-o",
                                   dir.File(series ? "shot-%d.png" : "shot.png"),
                                   "--raw",
                                   series ? dir.File("shot-%d.raw") : rawPath};
  if (series) {
    for (const std::string& arg : {std::string("--count"), std::to_string(setup.count),
                                   std::string("--interval"), std::string("0")}) {
      cliArgs.push_back(arg);
    }
  }
  ChildProcess cli;
  const Clock::time_point started = Clock::now();
  if (!cli.Start(cliArgs, {}, cliErr, run.error)) return run;
  // The CLI's end wakes the same poll as the log, so its wall time is exact.
  const Fd exited(static_cast<int>(::syscall(SYS_pidfd_open, cli.Pid(), 0)));

  LogReader reader(log.get());
  std::optional<ChildUsage> usage;
  Clock::time_point ended;
  while (!usage) {
    pollfd fds[2] = {{log.get(), POLLIN, 0}, {exited.get(), POLLIN, 0}};
    ::poll(fds, exited.get() >= 0 ? 2 : 1, exited.get() >= 0 ? 1000 : 5);
    reader.ReadWaiting();
    usage = cli.Reap();
    ended = Clock::now();
    if (!usage && ended - started > kCaptureLimit) {
      usage = cli.Stop();
      run.error = "zorvik-cli did not end within " + std::to_string(kCaptureLimit.count()) + " s";
    }
  }
  reader.ReadWaiting();
  phone.Stop();

  run.wallS = Seconds(ended - started);
  run.cpuS = Seconds(usage->userCpu + usage->systemCpu);
  run.maxRssKib = usage->maxRssKib;
  if (!run.error.empty()) return run;

  if (setup.silentPhone) {
    if (usage->status == 0) run.error = "zorvik-cli captured from a silent phone";
    return run;
  }
  if (usage->status != 0) {
    run.error =
        "zorvik-cli exited " + std::to_string(usage->status) + ": " + FirstLineOf(FileText(cliErr));
    return run;
  }
  const std::vector<std::uint8_t> card = vphone::MakeTestCard();
  run.captures = series ? setup.count : 1;
  for (int n = 1; n <= run.captures; ++n) {
    const std::string raw =
        FileText(series ? dir.File(("shot-" + std::to_string(n) + ".raw").c_str()) : rawPath);
    if (raw.size() != card.size() ||
        !std::equal(card.begin(), card.end(), raw.begin(),
                    [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); })) {
      run.error = "captured file " + std::to_string(n) + " is not the phone's screen";
      return run;
    }
  }
  vphone::PhoneConfig config;
  config.screen = card;
  run.transfer = FindTransfer(reader.Lines(), config);
  if (!run.transfer) run.error = "no AT+FSFR transfer in the phone's log";
  return run;
}

}  // namespace zorvik::bench
