/*
 * Runs the phone, the command line and the window as child processes and turns what they log,
 * print and consume into timings. A run makes its temporary folder, starts LoggedPhone in it and
 * hands the phone's terminal path to whatever captures, then drains the log FIFO while the capture
 * goes on. RunCapture also compares the files with the test card, RunWindow parses names and
 * values from the window's output, and RunStops measures how soon a waiting capture ends. Failures
 * travel as text in an error string, which has to be empty on entry and is tested before the next
 * step.
 */
#include "capture_run.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

#include "child_process.h"
#include "phone/capture_session.h"
#include "vphone/test_card.h"

namespace zorvik::bench {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr auto kStartLimit = std::chrono::seconds(5);
// RunWindow allows twice this, 180 s, before it stops its child.
constexpr auto kCaptureLimit = std::chrono::seconds(90);
// The baud the CLI asks for when the phone is not paced; a pseudo-terminal
// ignores it.
constexpr std::uint32_t kUnpacedCliBaud = 115200;

// Uses the steady clock, so the difference between two log times is not disturbed when the system
// time is set.
std::int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
      .count();
}

double Seconds(std::chrono::nanoseconds t) { return std::chrono::duration<double>(t).count(); }

// Owns one descriptor and closes it once; copying is deleted because two owners would close the
// same number twice. A negative value means that there is nothing to close.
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
    // mkdtemp replaces the X's in place, so the pattern then holds the real name. On failure the
    // path stays empty, which Made reports and which keeps the destructor from removing anything.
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

// A file that can't be opened gives an empty string, which callers then meet as a size mismatch or
// an empty message.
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
    // The cast rounds down, so one is added: with 0.4 ms left the poll waits 1 ms instead of
    // spinning with a timeout of 0.
    if (::poll(&p, 1, static_cast<int>(left.count()) + 1) <= 0) continue;
    char buffer[256];
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    // End of file means that the child closed its output without a full line, so there is no point
    // in waiting out the limit.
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

  // Reads until nothing is left, which needs a non-blocking descriptor, as a blocking one would
  // hang in the last read. Lines completed by the same read share its time. If one read gives
  // "ab\ncd" and the next "e\n", then "ab" has the first time and "cde" the second, with "cd" kept
  // in partial_ between them.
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

// Without a line break find gives npos, and substr then returns the whole text.
std::string FirstLineOf(const std::string& text) { return text.substr(0, text.find('\n')); }

// A virtual phone whose log of the lines it heard comes through a FIFO.
class LoggedPhone {
 public:
  // The FIFO is made and opened here before the phone starts, so no early line is lost. Each
  // failure sets `error` and returns with the object half built: log_ and reader_ may still be
  // null, so callers must test `error` before they use any other method.
  LoggedPhone(const RunDir& dir, const std::string& binDir, std::vector<std::string> options,
              std::string& error)
      : logPath_(dir.File("phone.log")) {
    if (::mkfifo(logPath_.c_str(), 0600) != 0) {
      error = "mkfifo " + logPath_ + ": " + std::strerror(errno);
      return;
    }
    // Read and write: the FIFO never reports a hang-up, and the phone's open
    // of it for writing does not wait for a reader.
    log_ = std::make_unique<Fd>(::open(logPath_.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
    if (log_->get() < 0) {
      error = "open " + logPath_ + ": " + std::strerror(errno);
      return;
    }
    reader_ = std::make_unique<LogReader>(log_->get());
    std::vector<std::string> args{binDir + "/zorvik-vphone", "--log", logPath_};
    args.insert(args.end(), options.begin(), options.end());
    // Standard output is a pipe because the terminal's path is read from it; standard error goes
    // to a file, whose first line explains a phone that gave no path.
    if (!phone_.Start(args, {{}, true}, dir.File("vphone.err"), error)) return;
    const std::optional<std::string> terminal = FirstLine(phone_.OutputFd(), kStartLimit);
    if (!terminal) {
      error = "zorvik-vphone gave no terminal: " + FirstLineOf(FileText(dir.File("vphone.err")));
      return;
    }
    terminal_ = *terminal;
  }
  const std::string& Terminal() const { return terminal_; }
  int LogFd() const { return log_->get(); }
  void ReadWaiting() { reader_->ReadWaiting(); }
  const std::vector<LoggedLine>& Lines() const { return reader_->Lines(); }
  void Stop() { phone_.Stop(); }

  // Whether the phone heard a line that begins with `prefix` within `limit`.
  bool Heard(std::string_view prefix, std::chrono::milliseconds limit) {
    // Lines stay in the reader, so one that arrived before this call counts too. The poll is cut
    // to 10 ms so that the deadline is checked often even when the phone logs nothing.
    const auto deadline = Clock::now() + limit;
    while (Clock::now() < deadline) {
      reader_->ReadWaiting();
      for (const LoggedLine& line : reader_->Lines()) {
        if (line.text.starts_with(prefix)) return true;
      }
      pollfd p{log_->get(), POLLIN, 0};
      ::poll(&p, 1, 10);
    }
    return false;
  }

 private:
  std::string logPath_;
  std::unique_ptr<Fd> log_;
  std::unique_ptr<LogReader> reader_;
  // Declared after log_ and so destroyed before it: the phone is stopped while this end of the
  // FIFO is still open.
  ChildProcess phone_;
  std::string terminal_;
};

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The phone holds its answer to AT+SOS far past the stop.
const std::vector<std::string> kHoldingPhone{"--late", "sos=5000"};
constexpr auto kHeardLimit = std::chrono::milliseconds(5000);
// The stop comes a moment into the wait, not on its first slice.
constexpr auto kIntoTheWait = std::chrono::milliseconds(50);

// Times the stop of a session in this process, from RequestStop to the return of Run. The phone
// must first have logged the save command, which shows that the session has got as far as waiting
// for the held answer.
std::optional<double> StopASession(const std::string& binDir, std::string& error) {
  const RunDir dir;
  LoggedPhone phone(dir, binDir, kHoldingPhone, error);
  if (!error.empty()) return std::nullopt;
  CaptureRequest request;
  request.port = phone.Terminal();
  request.baudText = std::to_string(kUnpacedCliBaud);
  CaptureSession session(std::move(request));
  // The capture thread writes both of these, and they are read only after join, which makes its
  // writes visible here without a lock.
  Cause cause = Cause::kDone;
  Clock::time_point returned;
  std::thread capture([&] {
    Unobserved unobserved;
    cause = session.Run(unobserved).outcome.cause;
    // Taken on the capture thread itself, so the time that join needs to wake this one is not
    // counted.
    returned = Clock::now();
  });
  // The result is kept for later instead of returning at once: the session has to be stopped and
  // the thread joined on every path, since destroying a joinable std::thread ends the program.
  const bool heard = phone.Heard(kSaveScreenCommand, kHeardLimit);
  std::this_thread::sleep_for(kIntoTheWait);
  const Clock::time_point asked = Clock::now();
  session.RequestStop();
  capture.join();
  if (!heard) error = "the phone never heard AT+SOS";
  if (error.empty() && cause != Cause::kStopped) error = "the stopped session did not end stopped";
  if (!error.empty()) return std::nullopt;
  return Ms(returned - asked);
}

// The same measurement for the separate program, from SIGINT to the end of its process. On an
// early return the destructor of `cli` stops the child, and does so before the phone goes, as it
// was declared later.
std::optional<double> StopTheCommandLine(const std::string& binDir, std::string& error) {
  const RunDir dir;
  LoggedPhone phone(dir, binDir, kHoldingPhone, error);
  if (!error.empty()) return std::nullopt;
  ChildProcess cli;
  if (!cli.Start({binDir + "/zorvik-cli", "capture", "--port", phone.Terminal(), "-o",
                  dir.File("shot.png")},
                 {}, dir.File("cli.err"), error)) {
    return std::nullopt;
  }
  // A pidfd becomes readable when its process ends, so the poll below wakes at that moment and not
  // at the next step of a sleep loop.
  const Fd exited(static_cast<int>(::syscall(SYS_pidfd_open, cli.Pid(), 0)));
  if (!phone.Heard(kSaveScreenCommand, kHeardLimit)) {
    error = "the phone never heard AT+SOS";
    return std::nullopt;
  }
  std::this_thread::sleep_for(kIntoTheWait);
  const Clock::time_point asked = Clock::now();
  ::kill(cli.Pid(), SIGINT);
  pollfd p{exited.get(), POLLIN, 0};
  ::poll(&p, 1, 5000);
  // Taken before WaitFor, so that collecting the usage does not add to the measured time.
  const Clock::time_point ended = Clock::now();
  const ChildUsage usage = cli.WaitFor(std::chrono::milliseconds(1000));
  // SIGINT is 2, so 130 is expected. ChildProcess gives that number both for death by the signal
  // and for a plain exit with 130, and either is accepted.
  if (usage.status != 128 + SIGINT) {
    error = "zorvik-cli did not end by SIGINT (" + std::to_string(usage.status) + ")";
    return std::nullopt;
  }
  return Ms(ended - asked);
}

}  // namespace

CaptureRun RunCapture(const CaptureSetup& setup) {
  CaptureRun run;
  // Declared before the phone and the CLI, so both have been stopped by the time the folder is
  // removed.
  const RunDir dir;
  if (!dir.Made()) {
    run.error = std::string("can't make a temporary folder: ") + std::strerror(errno);
    return run;
  }
  const std::string rawPath = dir.File("shot.raw");
  const std::string cliErr = dir.File("cli.err");
  std::vector<std::string> phoneOptions{"--baud", std::to_string(setup.baud)};
  if (setup.silentPhone) phoneOptions.emplace_back("--silent");
  LoggedPhone phone(dir, setup.binDir, phoneOptions, run.error);
  if (!run.error.empty()) return run;

  // An unpaced phone has baud 0, which is no speed to ask for, so the CLI gets 115200; with 9600
  // both sides get 9600.
  const std::uint32_t cliBaud = setup.baud == 0 ? kUnpacedCliBaud : setup.baud;
  // In a series the file names carry %d, which the CLI fills in: a count of 3 is read back below
  // as shot-1.raw to shot-3.raw.
  const bool series = setup.count > 1;
  std::vector<std::string> cliArgs{setup.binDir + "/zorvik-cli",
                                   "capture",
                                   "--port",
                                   phone.Terminal(),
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
  // Taken before Start, so the wall time includes the launch of the process.
  const Clock::time_point started = Clock::now();
  if (!cli.Start(cliArgs, {}, cliErr, run.error)) return run;
  // The CLI's end wakes the same poll as the log, so its wall time is exact.
  const Fd exited(static_cast<int>(::syscall(SYS_pidfd_open, cli.Pid(), 0)));

  std::optional<ChildUsage> usage;
  Clock::time_point ended;
  while (!usage) {
    // Without a pidfd only the log is polled and the timeout drops from 1000 to 5 ms, since the
    // CLI's end is then noticed only by Reap. The 1000 ms bound keeps the time limit checked while
    // both descriptors are quiet.
    pollfd fds[2] = {{phone.LogFd(), POLLIN, 0}, {exited.get(), POLLIN, 0}};
    ::poll(fds, exited.get() >= 0 ? 2 : 1, exited.get() >= 0 ? 1000 : 5);
    // Lines are timed when they are read, so the log is drained on each pass, before the child is
    // looked at.
    phone.ReadWaiting();
    usage = cli.Reap();
    ended = Clock::now();
    // Stop always yields a usage, which ends the loop. `ended` was taken before it, so the wall
    // time leaves out the stopping.
    if (!usage && ended - started > kCaptureLimit) {
      usage = cli.Stop();
      run.error = "zorvik-cli did not end within " + std::to_string(kCaptureLimit.count()) + " s";
    }
  }
  // Picks up what the phone logged between the last read and the CLI's end.
  phone.ReadWaiting();
  phone.Stop();

  // Filled in before the error is tested, so a run that hit the limit still reports its time and
  // memory.
  run.wallS = Seconds(ended - started);
  run.cpuS = Seconds(usage->userCpu + usage->systemCpu);
  run.maxRssKib = usage->maxRssKib;
  if (!run.error.empty()) return run;

  // The expectation is reversed here: a non-zero status is the good result, and there are no files
  // or transfer to examine.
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
    // The sizes are compared first because std::equal reads as many bytes from `raw` as the card
    // has. The cast matters where char is signed: 0xFF would be -1 and never equal 255.
    if (raw.size() != card.size() ||
        !std::equal(card.begin(), card.end(), raw.begin(),
                    [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); })) {
      run.error = "captured file " + std::to_string(n) + " is not the phone's screen";
      return run;
    }
  }
  vphone::PhoneConfig config;
  config.screen = card;
  run.transfer = FindTransfer(phone.Lines(), config);
  if (!run.transfer) run.error = "no AT+FSFR transfer in the phone's log";
  run.dialogue = CountDialogue(phone.Lines(), config);
  return run;
}

WindowRun RunWindow(const WindowSetup& setup) {
  WindowRun run;
  const std::string program = setup.binDir + "/zorvik-window-bench";
  // Tested before anything is started, so a build without the window gets this message and not a
  // failed spawn.
  if (::access(program.c_str(), X_OK) != 0) {
    run.error = "zorvik-window-bench is not built (it needs Qt)";
    return run;
  }
  const RunDir dir;
  LoggedPhone phone(dir, setup.binDir, {"--baud", std::to_string(setup.baud)}, run.error);
  if (!run.error.empty()) return run;
  std::vector<std::string> args{program,
                                "-platform",
                                "offscreen",
                                "--port",
                                phone.Terminal(),
                                "--baud",
                                std::to_string(setup.baud)};
  if (setup.live > 0) {
    args.insert(args.end(), {"--live", std::to_string(setup.live)});
  } else {
    args.emplace_back("--once");
  }
  if (setup.heartbeat) args.emplace_back("--heartbeat");
  ChildProcess window;
  // Output goes to a file that is read after the end, so this loop has only the phone's log to
  // drain.
  if (!window.Start(args, {dir.File("window.out"), false}, dir.File("window.err"), run.error)) {
    return run;
  }
  // The phone's log is read as the window captures, so that it never fills.
  std::optional<ChildUsage> usage;
  const Clock::time_point started = Clock::now();
  while (!usage) {
    pollfd p{phone.LogFd(), POLLIN, 0};
    ::poll(&p, 1, 20);
    phone.ReadWaiting();
    usage = window.Reap();
    // The wall time comes from the window's own output, so noticing its end up to 20 ms late does
    // no harm. A window ended by this SIGTERM has status 143, which is reported below.
    if (!usage && Clock::now() - started > kCaptureLimit * 2) usage = window.Stop();
  }
  phone.Stop();
  std::istringstream out(FileText(dir.File("window.out")));
  std::string name;
  // The output is pairs of a name and a number: "pictures 3 paints 40" sets two fields. An unknown
  // name is skipped with its value, and a value that is not a number fails the stream, which ends
  // the loop. After "error" the rest of the line is the message.
  while (out >> name) {
    if (name == "error") {
      std::getline(out >> std::ws, run.error);
      break;
    }
    double value = 0;
    out >> value;
    if (name == "pictures") run.pictures = static_cast<int>(value);
    if (name == "wall_seconds") run.wallS = value;
    if (name == "last_picture_seconds") run.lastPictureS = value;
    if (name == "cpu_seconds") run.cpuS = value;
    if (name == "longest_gap_ms") run.longestGapMs = value;
    if (name == "paints") run.paints = static_cast<int>(value);
  }
  // The window's own message, if it gave one, is kept in preference to the bare exit status.
  if (run.error.empty() && usage->status != 0) {
    run.error = "zorvik-window-bench exited " + std::to_string(usage->status) + ": " +
                FirstLineOf(FileText(dir.File("window.err")));
  }
  return run;
}

// Alternates the two kinds of stop and ends at the first failure, keeping the times gathered so
// far. sessionMs can then be one longer than signalMs.
StopRuns RunStops(const std::string& binDir, int runs) {
  StopRuns stops;
  for (int i = 0; i < runs && stops.error.empty(); ++i) {
    if (const std::optional<double> ms = StopASession(binDir, stops.error)) {
      stops.sessionMs.push_back(*ms);
    }
    if (!stops.error.empty()) break;
    if (const std::optional<double> ms = StopTheCommandLine(binDir, stops.error)) {
      stops.signalMs.push_back(*ms);
    }
  }
  return stops;
}

}  // namespace zorvik::bench
