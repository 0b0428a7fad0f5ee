/*
 * Runs a program as a child process and reports how it ended, what it printed and what it used.
 * The constructor prepares arguments, environment and streams, then forks; the child puts the
 * streams in place and becomes the program. Ended() polls and reaps the child once, and Wait()
 * repeats that until the end or the limit before it reads the output files. Those files live in a
 * folder the object owns, so a result has to be collected while the object exists.
 */
#include "cli_process.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string_view>
#include <thread>

extern char** environ;

namespace zorvik::testing {
namespace {

// A file that cannot be opened gives an empty string, so a child that stopped before creating its
// output reads as having printed nothing.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An entry without "=" is returned whole, because substr takes npos as "to the end". Plain names
// in `unset` and NAME=value entries can thus be compared alike.
std::string_view VariableName(std::string_view entry) { return entry.substr(0, entry.find('=')); }

// This process's environment less the variables that `options` unsets or
// sets, then those it sets, the last of a name winning: a variable named
// twice would be read as the first.
std::vector<std::string> ChildEnvironment(const CliOptions& options) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string_view name = VariableName(*e);
    const auto named = [name](const std::string& entry) { return VariableName(entry) == name; };
    if (std::none_of(options.env.begin(), options.env.end(), named) &&
        std::none_of(options.unset.begin(), options.unset.end(), named)) {
      env.emplace_back(*e);
    }
  }
  for (auto set = options.env.begin(); set != options.env.end(); ++set) {
    const std::string_view name = VariableName(*set);
    const auto later = [name](const std::string& entry) { return VariableName(entry) == name; };
    // With LC_ALL=C.UTF-8 followed by LC_ALL=C only the second is kept, since the first finds a
    // later entry of its name.
    if (std::none_of(set + 1, options.env.end(), later)) env.push_back(*set);
  }
  return env;
}

// The pointers lead into the caller's strings, hence the reference: the vector must stay unchanged
// until execve has read them. execve needs the null at the end.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

CliProcess::CliProcess(std::vector<std::string> args, CliOptions options) {
  const std::string outPath = outputDir_.File("out");
  const std::string errPath = outputDir_.File("err");

  std::vector<std::string> argv{options.program};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<std::string> env = ChildEnvironment(options);
  // Built before the fork, so the child has no memory to allocate between fork and execve.
  std::vector<char*> argvPtr = Pointers(argv);
  std::vector<char*> envPtr = Pointers(env);

  std::string terminalPath;
  if (options.stdoutOnTerminal) {
    terminal_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (terminal_ < 0 || grantpt(terminal_) != 0 || unlockpt(terminal_) != 0) {
      throw std::runtime_error("no pseudo-terminal");
    }
    // ptsname returns a buffer that a later call may overwrite, so the name is copied.
    terminalPath = ptsname(terminal_);
  }

  int brokenPipe[2] = {-1, -1};
  if (options.stdoutBrokenPipe && pipe2(brokenPipe, O_CLOEXEC) != 0) {
    throw std::runtime_error("no pipe");
  }

  start_ = std::chrono::steady_clock::now();
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    const int in =
        open(options.stdinPath.empty() ? "/dev/null" : options.stdinPath.c_str(), O_RDONLY);
    const int out = options.stdoutBrokenPipe ? brokenPipe[1]
                    : terminalPath.empty()
                        ? open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600)
                        : open(terminalPath.c_str(), O_RDWR | O_NOCTTY);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // _exit skips the exit handlers and buffered output copied from the test process. 126 means
    // the setup failed, 127 that execve did.
    if (in < 0 || out < 0 || err < 0) _exit(126);
    if (options.stdoutBrokenPipe) close(brokenPipe[0]);
    dup2(in, STDIN_FILENO);
    dup2(out, STDOUT_FILENO);
    dup2(options.stderrToStdout ? out : err, STDERR_FILENO);
    for (const int fd : options.closed) close(fd);
    // A signal such as SIGQUIT ends it with a core dump, which no test wants.
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    if (!options.workDir.empty() && chdir(options.workDir.c_str()) != 0) _exit(126);
    // Groups go first and the user last, because after setuid the process lacks the right to
    // change the others. The output files are already open by now, so the new user needs no access
    // to their folder.
    if (options.user != 0 && geteuid() == 0 &&
        (setgroups(0, nullptr) != 0 || setgid(options.user) != 0 || setuid(options.user) != 0)) {
      _exit(126);
    }
    execve(argvPtr[0], argvPtr.data(), envPtr.data());
    _exit(127);
  }
  // The reader goes at once: the program finds its standard output broken.
  if (options.stdoutBrokenPipe) {
    // Both ends must go here too: a read end left open in this process would keep the pipe
    // working.
    close(brokenPipe[0]);
    close(brokenPipe[1]);
  }
}

CliProcess::CliProcess(CliProcess&& other) noexcept
    : pid_(other.pid_),
      terminal_(other.terminal_),
      status_(other.status_),
      elapsed_(other.elapsed_),
      outputDir_(std::move(other.outputDir_)),
      start_(other.start_),
      waited_(other.waited_) {
  // The moved-from object must neither kill the child nor close the terminal in its destructor.
  other.pid_ = -1;
  other.terminal_ = -1;
  other.waited_ = true;
}

CliProcess::~CliProcess() {
  if (pid_ > 0 && !waited_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (terminal_ >= 0) close(terminal_);
}

void CliProcess::Signal(int signal) {
  // Ended() comes first because a reaped child's number may be given to another process; until it
  // is reaped, the number stays taken.
  if (pid_ > 0 && !Ended()) kill(pid_, signal);
}

bool CliProcess::Ended() {
  if (waited_) return true;
  if (pid_ <= 0) return true;
  if (wait4(pid_, &status_, WNOHANG, &usage_) != pid_) return false;
  elapsed_ = std::chrono::steady_clock::now() - start_;
  waited_ = true;
  return true;
}

CliResult CliProcess::Wait(std::chrono::milliseconds limit) {
  CliResult result;
  if (pid_ <= 0) return result;
  while (!Ended()) {
    // The limit counts from the start of the child, not from this call.
    if (std::chrono::steady_clock::now() - start_ > limit) {
      kill(pid_, SIGKILL);
      wait4(pid_, &status_, 0, &usage_);
      elapsed_ = std::chrono::steady_clock::now() - start_;
      waited_ = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  result.elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed_);
  // A killed child keeps exitCode at -1 and sets the signal instead, so a run stopped at the limit
  // shows SIGKILL.
  if (WIFEXITED(status_)) result.exitCode = WEXITSTATUS(status_);
  if (WIFSIGNALED(status_)) result.signal = WTERMSIG(status_);
  const auto ms = [](const timeval& t) {
    return std::chrono::milliseconds(std::int64_t{t.tv_sec} * 1000 + t.tv_usec / 1000);
  };
  result.cpu = ms(usage_.ru_utime) + ms(usage_.ru_stime);
  result.peakKb = usage_.ru_maxrss;
  result.out = ReadAll(outputDir_.File("out"));
  result.err = ReadAll(outputDir_.File("err"));
  return result;
}

CliResult RunCli(std::vector<std::string> args, CliOptions options) {
  return CliProcess(std::move(args), std::move(options)).Wait();
}

}  // namespace zorvik::testing
