#include "vphone/pty_server.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <deque>
#include <optional>
#include <string_view>
#include <utility>

#include "vphone/output_pacer.h"

namespace zorvik::vphone {
namespace {

constexpr std::int64_t kMs = 1'000'000;
// How long a pulled cable waits for the client to read what went before it.
constexpr std::int64_t kDrainLimitNs = 3000 * kMs;
// The kernel hands written bytes on to the terminal a moment later; before
// that they don't show as waiting.
constexpr std::int64_t kDrainSettleNs = 20 * kMs;
constexpr std::int64_t kDrainPollNs = 10 * kMs;
// How often an idle phone wakes (see ClearExclusiveMark).
constexpr std::int64_t kIdleWakeNs = 1000 * kMs;
// A paced line is handed on a receive FIFO's worth at a time, as a UART's
// interrupt at its FIFO trigger level and a USB adapter's packets hand it
// on; one write a byte would wake the reader for every byte, which no real
// port does. The last bytes of an answer still go the moment they are due.
constexpr std::size_t kFifoBytes = 16;

volatile std::sig_atomic_t gStopSignal = 0;
void OnStopSignal(int signal) { gStopSignal = signal; }

std::int64_t NowNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

void Report(std::string_view what, int error) {
  std::fprintf(stderr, "zorvik-vphone: %.*s: %s\n", static_cast<int>(what.size()), what.data(),
               std::strerror(error));
}

class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Fd& operator=(Fd&& other) noexcept {
    if (this != &other) {
      Close();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  ~Fd() { Close(); }
  int get() const { return fd_; }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

bool MakeRaw(int fd) {
  termios settings{};
  if (tcgetattr(fd, &settings) != 0) return false;
  cfmakeraw(&settings);
  settings.c_cc[VMIN] = 1;
  settings.c_cc[VTIME] = 0;
  return tcsetattr(fd, TCSANOW, &settings) == 0;
}

// The stop signals are held back except while the loop waits, so that one
// arriving between two waits is not lost.
class StopSignals {
 public:
  StopSignals() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    for (const int signal : kSignals) sigaction(signal, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    sigset_t blocked;
    sigemptyset(&blocked);
    for (const int signal : kSignals) sigaddset(&blocked, signal);
    sigprocmask(SIG_BLOCK, &blocked, &waiting_);
    for (const int signal : kSignals) sigdelset(&waiting_, signal);
  }
  const sigset_t* WhileWaiting() const { return &waiting_; }

 private:
  static constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
  sigset_t waiting_{};
};

// A symbolic link to the terminal, put in place atomically and removed again
// only while it still points at this phone's terminal.
class TerminalLink {
 public:
  TerminalLink() = default;
  TerminalLink(const TerminalLink&) = delete;
  TerminalLink& operator=(const TerminalLink&) = delete;
  ~TerminalLink() { Remove(); }

  bool Make(const std::string& path, const std::string& target) {
    const std::string temporary = path + ".tmp" + std::to_string(getpid());
    ::unlink(temporary.c_str());
    if (::symlink(target.c_str(), temporary.c_str()) != 0) {
      Report("cannot make the link " + path, errno);
      return false;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
      Report("cannot make the link " + path, errno);
      ::unlink(temporary.c_str());
      return false;
    }
    path_ = path;
    target_ = target;
    return true;
  }
  void Remove() {
    if (path_.empty()) return;
    char target[4096];
    const ssize_t length = ::readlink(path_.c_str(), target, sizeof target);
    if (length >= 0 && std::string_view(target, static_cast<std::size_t>(length)) == target_) {
      ::unlink(path_.c_str());
    }
    path_.clear();
  }

 private:
  std::string path_;
  std::string target_;
};

class Server {
 public:
  Server(PhoneModel& phone, const ServeOptions& options)
      : phone_(phone), options_(options), pacer_(options.baud) {}

  int Run();

 private:
  bool Open();
  bool OnInput();

  struct FlushResult {
    enum class Next { kWait, kPulled, kFailed } next = Next::kWait;
    std::optional<std::int64_t> wakeNs;  // nothing: only input or room to write wakes it
    bool wantWrite = false;              // the terminal's buffer is full
  };
  // Writes what is due, and tells when to look again.
  FlushResult Flush(std::int64_t now);
  // Drops every endless emission, the one going out included.
  void EndFloods();
  void Log(const std::string& line);
  void PullCable();
  void ClearExclusiveMark();

  PhoneModel& phone_;
  const ServeOptions& options_;
  OutputPacer pacer_;
  Fd master_;
  Fd slave_;
  Fd log_;
  TerminalLink link_;

  std::deque<Emission> queue_;
  std::size_t headSent_ = 0;
  std::optional<std::int64_t> headDueNs_;  // when the head's delay ends, once it is the head
  bool headReady_ = false;                 // the pacer knows of the head's bytes
  std::int64_t lastWriteNs_ = 0;
  std::optional<std::int64_t> drainLimitNs_;
};

bool Server::Open() {
  int master = -1;
  int slave = -1;
  if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
    Report("cannot open a pseudo-terminal", errno);
    return false;
  }
  master_ = Fd(master);
  slave_ = Fd(slave);
  for (const int fd : {master, slave}) {
    if (fcntl(fd, F_SETFD, FD_CLOEXEC) != 0 || !MakeRaw(fd)) {
      Report("cannot set the pseudo-terminal up", errno);
      return false;
    }
  }
  const int flags = fcntl(master, F_GETFL);
  if (flags < 0 || fcntl(master, F_SETFL, flags | O_NONBLOCK) != 0) {
    Report("cannot set the pseudo-terminal up", errno);
    return false;
  }
  const char* path = ttyname(slave);
  if (!path) {
    Report("cannot name the pseudo-terminal", errno);
    return false;
  }
  const std::string terminal = path;

  if (!options_.logPath.empty()) {
    log_ = Fd(::open(options_.logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644));
    if (log_.get() < 0) {
      Report("cannot open the log " + options_.logPath, errno);
      return false;
    }
  }
  if (!options_.linkPath.empty() && !link_.Make(options_.linkPath, terminal)) return false;

  std::printf("%s\n", terminal.c_str());
  std::fflush(stdout);
  return true;
}

void Server::Log(const std::string& line) {
  if (log_.get() < 0) return;
  const std::string entry = line + '\n';
  // One write a line: a reader never sees half of one.
  if (::write(log_.get(), entry.data(), entry.size()) < 0) Report("cannot write the log", errno);
}

bool Server::OnInput() {
  std::uint8_t buffer[4096];
  const ssize_t count = ::read(master_.get(), buffer, sizeof buffer);
  if (count < 0) {
    if (errno == EAGAIN || errno == EINTR) return true;
    Report("cannot read the pseudo-terminal", errno);
    return false;
  }
  PhoneAnswer answer = phone_.Receive(std::span(buffer, static_cast<std::size_t>(count)));
  for (const std::string& line : answer.lines) Log(line);
  for (const std::string& note : answer.notes) Log("# " + note);
  for (Emission& emission : answer.emissions) {
    if (emission.endsFloods) {
      EndFloods();
    } else {
      queue_.push_back(std::move(emission));
    }
  }
  return true;
}

void Server::EndFloods() {
  if (!queue_.empty() && queue_.front().endless) {
    queue_.pop_front();
    headSent_ = 0;
    headDueNs_.reset();
    headReady_ = false;
  }
  std::erase_if(queue_, [](const Emission& e) { return e.endless; });
}

Server::FlushResult Server::Flush(std::int64_t now) {
  using Next = FlushResult::Next;
  while (!queue_.empty()) {
    const Emission& head = queue_.front();
    if (!headDueNs_) headDueNs_ = now + std::int64_t{head.delayMs} * kMs;
    if (now < *headDueNs_) return {Next::kWait, *headDueNs_, false};

    if (head.hangUp) {
      // Hang up once the client has read everything that went before.
      if (!drainLimitNs_) drainLimitNs_ = now + kDrainLimitNs;
      int waiting = 0;
      const bool drained = ioctl(slave_.get(), FIONREAD, &waiting) == 0 && waiting == 0;
      if (now >= lastWriteNs_ + kDrainSettleNs && (drained || now >= *drainLimitNs_)) {
        return {Next::kPulled, std::nullopt, false};
      }
      return {Next::kWait, now + kDrainPollNs, false};
    }

    if (!headReady_) {
      pacer_.Ready(now);
      headReady_ = true;
    }
    const std::size_t left = head.bytes.size() - headSent_;
    const std::size_t allowed = pacer_.Allowance(now, left);
    const std::size_t batch = std::min(left, kFifoBytes);
    if (allowed < batch) return {Next::kWait, pacer_.DueNs(batch), false};
    if (allowed > 0) {
      const ssize_t written = ::write(master_.get(), head.bytes.data() + headSent_, allowed);
      if (written < 0) {
        if (errno == EAGAIN || errno == EINTR) return {Next::kWait, std::nullopt, true};
        Report("cannot write the pseudo-terminal", errno);
        return {Next::kFailed, std::nullopt, false};
      }
      const auto count = static_cast<std::size_t>(written);
      pacer_.Sent(count);
      headSent_ += count;
      lastWriteNs_ = now;
      if (count < allowed) return {Next::kWait, std::nullopt, true};
    }
    if (const std::size_t rest = head.bytes.size() - headSent_; rest > 0) {
      return {Next::kWait, pacer_.DueNs(std::min(rest, kFifoBytes)), false};
    }
    if (head.endless) {
      // Round again, but by way of the loop, so that what the client says
      // (a reset that ends the flood) is still heard.
      headSent_ = 0;
      return {Next::kWait, now, false};
    }
    queue_.pop_front();
    headSent_ = 0;
    headDueNs_.reset();
    headReady_ = false;
  }
  return {};
}

// A client killed in the middle of a capture never clears the exclusive mark
// it set on the terminal, and as this phone keeps its own end open the mark
// would outlive the client and lock every later client out (root aside).
// Zorvik's own lock on the port still keeps a second client out while the
// first one lives.
void Server::ClearExclusiveMark() {
  if (slave_.get() >= 0) ioctl(slave_.get(), TIOCNXCL);
}

void Server::PullCable() {
  master_.Close();
  slave_.Close();
  link_.Remove();
  std::fprintf(stderr, "zorvik-vphone: the cable is pulled\n");
}

int Server::Run() {
  const StopSignals signals;
  if (!Open()) return 1;
  // A UART hands on its FIFO the moment it has room; the kernel's default
  // 50 us of timer slack would let each paced step, and so the last one of
  // every chunk, come that much late, which the line itself never does.
  prctl(PR_SET_TIMERSLACK, 1UL);
  // Standard output is watched for its reader going away (a test that died
  // without stopping its phone): the phone then stops as on SIGTERM. Only
  // errors are asked for, so a file or a terminal that is fine never wakes it.
  int outputFd = STDOUT_FILENO;
  while (gStopSignal == 0) {
    const FlushResult flushed = Flush(NowNs());
    if (flushed.next == FlushResult::Next::kFailed) return 1;
    if (flushed.next == FlushResult::Next::kPulled) {
      PullCable();
      return 0;
    }
    pollfd polls[2] = {
        {master_.get(), static_cast<short>(POLLIN | (flushed.wantWrite ? POLLOUT : 0)), 0},
        {outputFd, 0, 0},
    };
    // Idle, it still wakes now and then to clear a client's exclusive mark.
    const std::int64_t wait =
        flushed.wakeNs ? std::max<std::int64_t>(0, *flushed.wakeNs - NowNs()) : kIdleWakeNs;
    const timespec timeout{static_cast<time_t>(wait / 1'000'000'000),
                           static_cast<long>(wait % 1'000'000'000)};
    const int ready = ppoll(polls, 2, &timeout, signals.WhileWaiting());
    if (ready == 0 && !flushed.wakeNs) ClearExclusiveMark();
    if (ready < 0) {
      if (errno == EINTR) continue;
      Report("cannot wait for the pseudo-terminal", errno);
      return 1;
    }
    const short master = polls[0].revents;
    if ((master & POLLIN) != 0 && !OnInput()) return 1;
    if ((master & (POLLHUP | POLLERR)) != 0 && (master & POLLIN) == 0) {
      // Not expected while the server holds the slave open; don't spin on it.
      timespec pause{0, 10 * kMs};
      nanosleep(&pause, nullptr);
    }
    if ((polls[1].revents & POLLNVAL) != 0) outputFd = -1;  // no output at all: nothing to watch
    if ((polls[1].revents & (POLLERR | POLLHUP)) != 0) {
      std::fprintf(stderr, "zorvik-vphone: whoever started it is gone; stopping\n");
      return 0;
    }
  }
  return 0;
}

}  // namespace

int ServePhone(PhoneModel& phone, const ServeOptions& options) {
  Server server(phone, options);
  return server.Run();
}

}  // namespace zorvik::vphone
