// The real zorvik-cli (or a copy of it) run as a child process, its standard
// output and error kept in files, so that several runs can go at once
// without anyone draining pipes.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "temp_dir.h"

namespace zorvik::testing {

struct CliResult {
  int exitCode = -1;  // -1 when it was killed or didn't start
  int signal = 0;     // the signal that ended it, if one did
  std::string out;    // standard output, bytes as written
  std::string err;    // standard error
  std::chrono::milliseconds elapsed{0};
  std::chrono::milliseconds cpu{0};  // its user and system time
  long peakKb = 0;                   // the most memory it held, in KiB
};

struct CliOptions {
  std::string program = ZORVIK_BIN_DIR "/zorvik-cli";
  std::string workDir;  // empty: this process's
  // Standard error is no terminal here; the locale is pinned to UTF-8 so that
  // names pass through as they are, and the language list of the person
  // running the tests is emptied, so that a test's locale alone chooses.
  // Each replaces a variable of the same name, inherited or earlier in the
  // list. The user's configuration
  // folder is one that is never there, so that no settings of the person
  // running the tests are read where a test has no zorvik.ini beside the
  // program.
  std::vector<std::string> env = {"LC_ALL=C.UTF-8",
                                  "LANGUAGE=", "XDG_CONFIG_HOME=" ZORVIK_BIN_DIR "/no-user-config"};
  std::vector<std::string> unset;  // names of variables the program does not get
  // Standard input from this file; empty: /dev/null.
  std::string stdinPath;
  // Standard output on a pseudo-terminal instead of a file; `out` stays empty.
  bool stdoutOnTerminal = false;
  // Standard output a pipe whose reader is gone, as behind `| true`.
  bool stdoutBrokenPipe = false;
  // Standard error where standard output goes, as `2>&1` puts it; `err` stays empty.
  bool stderrToStdout = false;
  // Standard streams (0 to 2) the program is started with closed, as `2>&-` does.
  std::vector<int> closed;
  // The user it runs as, when the tests run as root; 0: the tests' own.
  uid_t user = 0;
};

class CliProcess {
 public:
  CliProcess(std::vector<std::string> args, CliOptions options = {});
  ~CliProcess();
  CliProcess(CliProcess&& other) noexcept;
  CliProcess(const CliProcess&) = delete;
  CliProcess& operator=(const CliProcess&) = delete;
  CliProcess& operator=(CliProcess&&) = delete;

  // Waits for the end (killing it after `limit`) and collects what it wrote.
  CliResult Wait(std::chrono::milliseconds limit = std::chrono::seconds(60));

  // Sends it `signal` (SIGINT: a Ctrl-C), if it still runs.
  void Signal(int signal);
  pid_t Pid() const { return pid_; }

  // Whether it has ended, without waiting; its time is taken when this first
  // sees the end, so that runs polled together each get their own.
  bool Ended();

 private:
  pid_t pid_ = -1;
  int terminal_ = -1;  // the master side when standard output is a terminal
  int status_ = 0;
  rusage usage_{};
  std::chrono::steady_clock::duration elapsed_{};
  TempDir outputDir_;  // where its standard output and error go
  std::chrono::steady_clock::time_point start_;
  bool waited_ = false;  // reaped
};

// Starts, then waits.
CliResult RunCli(std::vector<std::string> args, CliOptions options = {});

}  // namespace zorvik::testing
