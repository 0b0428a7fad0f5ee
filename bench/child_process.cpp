/*
 * Starts a program with posix_spawn, redirects its three standard streams and collects its exit
 * status and resource use with wait4. pid_ carries the state: it is positive while a child is
 * still to be reaped and -1 otherwise. Reap, WaitFor and Stop all go through Wait, which resets
 * it, so a usage is handed out once and no signal is sent to a number that the system may have
 * given to another process.
 */
#include "child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace zorvik::bench {
namespace {

std::chrono::nanoseconds FromTimeval(const timeval& t) {
  return std::chrono::seconds(t.tv_sec) + std::chrono::microseconds(t.tv_usec);
}

// posix_spawn's file actions, freed on every path.
class FileActions {
 public:
  FileActions() { posix_spawn_file_actions_init(&actions_); }
  ~FileActions() { posix_spawn_file_actions_destroy(&actions_); }
  FileActions(const FileActions&) = delete;
  FileActions& operator=(const FileActions&) = delete;
  posix_spawn_file_actions_t* get() { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_{};
};

}  // namespace

ChildProcess::~ChildProcess() {
  if (pid_ > 0) Stop();
  if (outFd_ >= 0) ::close(outFd_);
}

bool ChildProcess::Start(const std::vector<std::string>& argv, const Redirect& out,
                         const std::string& errPath, std::string& error) {
  FileActions actions;
  int pipeFds[2] = {-1, -1};
  if (out.pipe) {
    // Both ends close on exec, so the child keeps only the copy that dup2 makes as its standard
    // output.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
      error = std::string("pipe: ") + std::strerror(errno);
      return false;
    }
    posix_spawn_file_actions_adddup2(actions.get(), pipeFds[1], STDOUT_FILENO);
  } else {
    posix_spawn_file_actions_addopen(actions.get(), STDOUT_FILENO,
                                     out.path.empty() ? "/dev/null" : out.path.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
  }
  posix_spawn_file_actions_addopen(actions.get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(actions.get(), STDERR_FILENO,
                                   errPath.empty() ? "/dev/null" : errPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);

  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);

  const int failed = ::posix_spawn(&pid_, args[0], actions.get(), nullptr, args.data(), environ);
  // While the parent held this write end, its reads would never see end of file after the child's
  // exit.
  if (out.pipe) ::close(pipeFds[1]);
  if (failed != 0) {
    if (out.pipe) ::close(pipeFds[0]);
    pid_ = -1;
    // posix_spawn returns the error number and need not set errno.
    error = argv[0] + ": " + std::strerror(failed);
    return false;
  }
  if (out.pipe) outFd_ = pipeFds[0];
  return true;
}

std::optional<ChildUsage> ChildProcess::Wait(int flags) {
  if (pid_ <= 0) return std::nullopt;
  int status = 0;
  rusage usage{};
  pid_t done = -1;
  do {
    done = ::wait4(pid_, &status, flags, &usage);
  } while (done < 0 && errno == EINTR);
  // With WNOHANG wait4 gives 0 while the child runs; pid_ is then kept for the next try.
  if (done != pid_) return std::nullopt;
  pid_ = -1;
  ChildUsage result;
  // Exit 3 gives 3, and death by SIGKILL, signal 9, gives 137.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.userCpu = FromTimeval(usage.ru_utime);
  result.systemCpu = FromTimeval(usage.ru_stime);
  result.maxRssKib = usage.ru_maxrss;
  return result;
}

std::optional<ChildUsage> ChildProcess::Reap() { return Wait(WNOHANG); }

// Looks every 5 ms until the limit, then sends SIGKILL, which can't be caught, and blocks until
// the child is reaped. Without a child the result is the default one, with status -1.
ChildUsage ChildProcess::WaitFor(std::chrono::milliseconds limit) {
  if (pid_ <= 0) return {};
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    if (std::optional<ChildUsage> usage = Reap()) return *usage;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (pid_ > 0) ::kill(pid_, SIGKILL);
  return Wait(0).value_or(ChildUsage{});
}

ChildUsage ChildProcess::Stop() {
  if (pid_ > 0) ::kill(pid_, SIGTERM);
  return WaitFor(std::chrono::seconds(3));
}

}  // namespace zorvik::bench
