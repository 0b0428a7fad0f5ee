/*
 * Runs the phone as a child whose first line of output, read from a pipe, names its terminal, and
 * whose log file tells what it has heard. Queries read that log afresh and poll it until it
 * settles. The child can be reaped just once, so WaitForExit stores the status in status_, and
 * Stop and Close look there before they signal.
 */
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <thread>
#include <utility>

#include "vphone_process.h"

extern char** environ;

namespace zorvik::testing {
namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::seconds kStartLimit{5};
constexpr std::chrono::seconds kStopLimit{5};
constexpr std::chrono::milliseconds kSettleTime{200};
constexpr std::chrono::seconds kSettleLimit{3};

// An exit with code 3 gives 3, an end by SIGTERM (15) gives 143; -1 stands for neither.
int StatusOf(int waitStatus) {
  if (WIFEXITED(waitStatus)) return WEXITSTATUS(waitStatus);
  if (WIFSIGNALED(waitStatus)) return 128 + WTERMSIG(waitStatus);
  return -1;
}

// The first line on `fd`, waiting no longer than `limit`; nothing at the end
// of the output or the limit.
std::optional<std::string> ReadFirstLine(int fd, std::chrono::milliseconds limit) {
  // A fixed deadline, so that retries after a signal don't lengthen the wait.
  const auto deadline = Clock::now() + limit;
  std::string line;
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return std::nullopt;
    pollfd wait{fd, POLLIN, 0};
    const int ready = ::poll(&wait, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return std::nullopt;
    char c = 0;
    // One byte at a time, so that nothing behind the line end is taken from the pipe.
    const ssize_t count = ::read(fd, &c, 1);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return std::nullopt;
    if (c == '\n') return line;
    line += c;
  }
}

}  // namespace

std::optional<VphoneProcess> VphoneProcess::Start(std::vector<std::string> args) {
  VphoneProcess process;
  process.logPath_ = process.dir_.File("received.log");
  args.insert(args.begin(), ZORVIK_BIN_DIR "/zorvik-vphone");
  args.push_back("--log");
  args.push_back(process.logPath_);

  int pipe[2];
  // Both ends close on exec; the copy that dup2 makes as standard output doesn't, so that one
  // alone reaches the child.
  if (::pipe2(pipe, O_CLOEXEC) != 0) {
    std::fprintf(stderr, "can't make a pipe: %s\n", std::strerror(errno));
    return std::nullopt;
  }
  // Owned by the object from here on, so every early return closes it.
  process.output_ = pipe[0];
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
  std::vector<char*> argv;
  // These pointers lead into the strings of args, which must stay unchanged until the spawn.
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  // This side's write end is closed next: while it stayed open, the reader would see no end of
  // output when the child dies.
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe[1]);
  if (spawned != 0) {
    // posix_spawn returns its error number instead of setting errno.
    std::fprintf(stderr, "can't start %s: %s\n", argv[0], std::strerror(spawned));
    return std::nullopt;
  }
  process.pid_ = pid;

  std::optional<std::string> path = ReadFirstLine(process.output_, kStartLimit);
  if (!path || path->empty()) {
    // If the phone has already ended, the signal changes nothing and this is its own exit status.
    const int status = process.Stop();
    std::fprintf(stderr, "zorvik-vphone gave no terminal (exit status %d)\n", status);
    return std::nullopt;
  }
  process.path_ = std::move(*path);
  return process;
}

// With pid_ and output_ at -1, the emptied object neither stops the phone nor closes the pipe.
VphoneProcess::VphoneProcess(VphoneProcess&& other) noexcept
    : dir_(std::move(other.dir_)),
      pid_(std::exchange(other.pid_, -1)),
      output_(std::exchange(other.output_, -1)),
      path_(std::move(other.path_)),
      logPath_(std::move(other.logPath_)),
      status_(other.status_) {}

VphoneProcess& VphoneProcess::operator=(VphoneProcess&& other) noexcept {
  if (this != &other) {
    // Stops the old phone before the next line removes the folder its log is in.
    Close();
    dir_ = std::move(other.dir_);
    pid_ = std::exchange(other.pid_, -1);
    output_ = std::exchange(other.output_, -1);
    path_ = std::move(other.path_);
    logPath_ = std::move(other.logPath_);
    status_ = other.status_;
  }
  return *this;
}

VphoneProcess::~VphoneProcess() { Close(); }

void VphoneProcess::Close() {
  // Stopped before the pipe is closed, so the phone doesn't lose its reader while it runs.
  if (pid_ > 0 && !status_) Stop();
  if (output_ >= 0) ::close(output_);
  output_ = -1;
  pid_ = -1;
}

std::vector<std::string> VphoneProcess::ReceivedLines() const {
  std::vector<std::string> lines;
  std::ifstream log(logPath_, std::ios::binary);
  // No log yet gives no lines; a last line without its line end is included.
  for (std::string line; std::getline(log, line);) lines.push_back(line);
  return lines;
}

bool AnyLineStartsWith(const std::vector<std::string>& lines, std::string_view prefix) {
  return std::any_of(lines.begin(), lines.end(),
                     [prefix](const std::string& line) { return line.starts_with(prefix); });
}

std::vector<std::string> VphoneProcess::LinesUntil(
    const std::function<bool(const std::vector<std::string>&)>& enough) const {
  const auto start = Clock::now();
  auto quietSince = start;
  std::vector<std::string> lines = ReceivedLines();
  // Checked before the first sleep, so lines that already suffice cost no wait.
  while (!enough(lines) && Clock::now() - quietSince < kSettleTime &&
         Clock::now() - start < kSettleLimit) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::vector<std::string> now = ReceivedLines();
    // Each growth restarts the quiet time: with a last new line seen at 150 ms, the wait ends near
    // 350 ms.
    if (now.size() != lines.size()) quietSince = Clock::now();
    lines = std::move(now);
  }
  return lines;
}

std::vector<std::string> VphoneProcess::ReceivedLinesOnceQuiet() const {
  // Never enough, so only the quiet time or the overall limit ends the wait.
  return LinesUntil([](const std::vector<std::string>&) { return false; });
}

bool VphoneProcess::Heard(std::string_view prefix) const {
  const auto has = [prefix](const std::vector<std::string>& lines) {
    return AnyLineStartsWith(lines, prefix);
  };
  // Asked again of the result, since the wait may also have ended by time.
  return has(LinesUntil(has));
}

std::optional<int> VphoneProcess::WaitForExit(std::chrono::milliseconds limit) {
  if (status_ || pid_ <= 0) return status_;
  const auto deadline = Clock::now() + limit;
  for (;;) {
    int waitStatus = 0;
    const pid_t done = ::waitpid(pid_, &waitStatus, WNOHANG);
    if (done == pid_) {
      status_ = StatusOf(waitStatus);
      return status_;
    }
    // No child left to wait for: -1 is stored, so later calls return at once.
    if (done < 0 && errno != EINTR) {
      status_ = -1;
      return status_;
    }
    // Checked after waitpid, so even a limit of zero notices a phone that has ended.
    if (Clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

int VphoneProcess::Stop() {
  // After the child is reaped its number may go to another process, which must not get the signal.
  if (status_ || pid_ <= 0) return status_.value_or(-1);
  ::kill(pid_, SIGTERM);
  if (const std::optional<int> status = WaitForExit(kStopLimit)) return *status;
  ::kill(pid_, SIGKILL);
  return WaitForExit(kStopLimit).value_or(-1);
}

}  // namespace zorvik::testing
