// A program of the build run as a child of the benchmark, with its standard
// streams sent where the benchmark wants them and its resource use (the
// processor time and peak memory of that process alone) taken when it ends.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace zorvik::bench {

struct ChildUsage {
  int status = -1;                      // exit status; 128 + N after signal N
  std::chrono::nanoseconds userCpu{0};  // user and system time of the child itself
  std::chrono::nanoseconds systemCpu{0};
  long maxRssKib = 0;  // peak resident memory
};

// Where a child's standard stream goes: a file (created or replaced), or, for
// standard output only, a pipe that the parent reads.
struct Redirect {
  std::string path;  // empty with `pipe`
  bool pipe = false;
};

class ChildProcess {
 public:
  ChildProcess() = default;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  // A child still running is sent SIGTERM and reaped.
  ~ChildProcess();

  // Starts argv[0] (a path) with `argv`. False with `error` set when it can't.
  bool Start(const std::vector<std::string>& argv, const Redirect& out, const std::string& errPath,
             std::string& error);

  pid_t Pid() const { return pid_; }
  // The read end of the standard output pipe, or -1.
  int OutputFd() const { return outFd_; }

  // The usage once the child has ended; nothing while it runs.
  std::optional<ChildUsage> Reap();
  // Waits at most `limit` for the end, then kills it; the usage either way.
  ChildUsage WaitFor(std::chrono::milliseconds limit);
  // SIGTERM, and the usage once it has gone.
  ChildUsage Stop();

 private:
  std::optional<ChildUsage> Wait(int flags);

  pid_t pid_ = -1;
  int outFd_ = -1;
};

}  // namespace zorvik::bench
