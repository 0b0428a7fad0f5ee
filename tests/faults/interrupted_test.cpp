// zorvik-cli ended by a signal in the middle of a capture, as a user's Ctrl+C
// or Ctrl+\\, a `kill`, a closed terminal or a timer ends it: the capture
// stops, the port's own settings come back and it is released, the process
// dies of that signal,
// the next capture at once succeeds although the phone's late answers to the
// first are still on their way, and no temporary file is left behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <thread>

#include "cli_fixture.h"
#include "run_pool.h"
#include "terminal_settings.h"
#include "time_factor.h"

namespace zorvik::testing {
namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

std::size_t Count(const std::vector<std::string>& lines, std::string_view line) {
  return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
}

// Waits until the phone has heard `line` `times` times in all.
bool HeardTimes(const VphoneProcess& phone, std::string_view line, std::size_t times) {
  const auto start = Clock::now();
  while (Clock::now() - start < Ceiling(milliseconds(5000))) {
    if (Count(phone.ReceivedLines(), line) >= times) return true;
    std::this_thread::sleep_for(milliseconds(5));
  }
  return false;
}

// The capture ended by `signal` said it was stopped, the program died of
// the signal, and the port has the settings it had before.
void ExpectStoppedBy(int signal, const CliResult& ended, const std::string& port,
                     const termios& before) {
  EXPECT_EQ(ended.signal, signal) << Printed(ended);
  EXPECT_NE(ended.err.find("zorvik-cli: the capture was stopped; the phone keeps screenshot.raw"),
            std::string::npos)
      << Printed(ended);
  const std::optional<termios> after = TerminalSettings(port);
  ASSERT_TRUE(after);
  EXPECT_EQ(SettingsBackDiffer(before, *after), "");
}

// The phone takes its time to save its screen (within the second its OK is
// waited for); the first capture is ended while it waits, the second starts
// at once and meets the late OK meant for the first.
TEST(InterruptedCapture, ThePortComesBackAndTheNextCaptureSucceedsAtOnce) {
  std::optional<VphoneProcess> phone = VphoneProcess::Start({"--late", "sos=800"});
  ASSERT_TRUE(phone);
  const std::optional<termios> before = TerminalSettings(phone->Path());
  ASSERT_TRUE(before);
  TempDir out;
  std::size_t saves = 0;
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    CliProcess first({"capture", "--port", phone->Path(), "-o", out.File("first.png")});
    ASSERT_TRUE(HeardTimes(*phone, "AT+SOS", ++saves)) << ReceivedText(*phone);
    first.Signal(signal);
    // The signal stopped the capture, which said so before the program ended by it.
    ExpectStoppedBy(signal, first.Wait(Ceiling(milliseconds(5000))), phone->Path(), *before);

    const std::string picture = out.File("second.png");
    const CliResult second = RunCli({"capture", "--port", phone->Path(), "-o", picture});
    ++saves;
    ASSERT_EQ(second.exitCode, 0) << Printed(second) << ReceivedText(*phone);
    std::string why;
    const std::optional<DecodedImage> image = DecodePng(ReadFileBytes(picture), why);
    ASSERT_TRUE(image) << why;
    EXPECT_EQ(CompareImages(*image, TestCardPicture()), "");
    EXPECT_FALSE(std::filesystem::exists(out.File("first.png")));
    std::filesystem::remove(picture);
  }
}

// Every other signal that ends a program and can be caught does the same,
// each capture against a phone of its own, side by side.
TEST(InterruptedCapture, EverySignalThatEndsTheProgramPutsThePortBack) {
  struct Run {
    int signal;
    std::optional<VphoneProcess> phone;
    std::optional<termios> before;
    std::optional<CliProcess> cli;
    bool signalled = false;
  };
  std::vector<Run> runs;
  // The last real-time signal is left out: valgrind keeps it for itself.
  for (const int signal : {SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ,
                           SIGIO, SIGPWR, SIGRTMIN, SIGRTMIN + 1}) {
    runs.push_back(Run{signal, {}, {}, {}});
  }
  const auto start = [&](std::size_t i) {
    Run& run = runs[i];
    run.phone = VphoneProcess::Start({"--late", "sos=3000"});
    if (!run.phone) return;
    run.before = TerminalSettings(run.phone->Path());
    run.cli.emplace(std::vector<std::string>{"capture", "--port", run.phone->Path(), "-o", "-"});
  };
  // The signal goes while the phone takes its time over AT+SOS.
  const auto ended = [&](std::size_t i) {
    Run& run = runs[i];
    if (!run.cli) return true;
    if (!run.signalled && run.phone->Heard("AT+SOS")) {
      run.cli->Signal(run.signal);
      run.signalled = true;
    }
    return run.cli->Ended();
  };
  EXPECT_TRUE(RunRows(runs.size(), start, ended, Ceiling(milliseconds(60000))));
  for (Run& run : runs) {
    SCOPED_TRACE(run.signal);
    ASSERT_TRUE(run.phone && run.before && run.cli);
    EXPECT_TRUE(run.signalled) << ReceivedText(*run.phone);
    ExpectStoppedBy(run.signal, run.cli->Wait(Ceiling(milliseconds(5000))), run.phone->Path(),
                    *run.before);
  }
}

// A picture for a pipe whose reader is gone (`capture -o - | true`): the
// write fails as any write does, the capture ends with its port put back and
// the phone's copy kept, and the program is not killed by SIGPIPE.
TEST(InterruptedCapture, AClosedPipeIsAWriteError) {
  std::optional<VphoneProcess> phone = VphoneProcess::Start({});
  ASSERT_TRUE(phone);
  const std::optional<termios> before = TerminalSettings(phone->Path());
  ASSERT_TRUE(before);
  CliOptions options;
  options.stdoutBrokenPipe = true;
  const CliResult result = RunCli({"capture", "--port", phone->Path(), "-o", "-"}, options);
  EXPECT_EQ(result.signal, 0) << Printed(result);
  EXPECT_EQ(result.exitCode, 1) << Printed(result);
  EXPECT_NE(result.err.find("zorvik-cli: cannot write the picture to standard output: "),
            std::string::npos)
      << Printed(result);
  const std::optional<termios> after = TerminalSettings(phone->Path());
  ASSERT_TRUE(after);
  EXPECT_EQ(SettingsBackDiffer(*before, *after), "");
  EXPECT_FALSE(phone->Heard("AT+FSFE")) << ReceivedText(*phone);
}

// Runs zorvik-cli with `args` and sends it `signal` at the first event of
// `mask` in the folder `out`: a file's bytes, or a file renamed into place.
CliResult SignalAtFirst(std::uint32_t mask, const TempDir& out, std::vector<std::string> args,
                        int signal) {
  const int watch = inotify_init1(IN_CLOEXEC);
  EXPECT_GE(watch, 0);
  EXPECT_GE(inotify_add_watch(watch, out.Path().c_str(), mask), 0);
  CliProcess cli(std::move(args));
  alignas(inotify_event) char events[4096];
  pollfd wait{watch, POLLIN, 0};
  if (poll(&wait, 1, static_cast<int>(Ceiling(milliseconds(20000)).count())) == 1 &&
      read(watch, events, sizeof events) > 0) {
    cli.Signal(signal);
  }
  close(watch);
  return cli.Wait(milliseconds(20000));
}

// Ended while its files are written: a phone file of 4 MiB makes the write
// of the raw file long enough to be caught in the middle, the moment the
// first bytes go into its temporary file.
TEST(InterruptedCapture, NoTemporaryFileIsLeftBehind) {
  TempDir phoneDir;
  const std::string screen = phoneDir.File("screen.raw");
  std::vector<std::uint8_t> big(4u << 20);
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<std::uint8_t>(i * 7);
  WriteFileBytes(screen, big);
  std::optional<VphoneProcess> phone = VphoneProcess::Start({"--raw", screen});
  ASSERT_TRUE(phone);

  int caught = 0;
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    TempDir out;
    // The first file written in the folder is the raw file's temporary one
    // (the check that the folder takes a file, before the capture, writes
    // nothing).
    const CliResult result =
        SignalAtFirst(IN_MODIFY, out,
                      {"capture", "--port", phone->Path(), "-o", out.File("screen.png"), "--raw",
                       out.File("screen.raw")},
                      signal);
    const std::vector<std::string> left = out.Names();
    for (const std::string& name : left) {
      EXPECT_TRUE(name == "screen.png" || name == "screen.raw") << name << "\n" << Printed(result);
    }
    // What is there is whole.
    if (std::filesystem::exists(out.File("screen.raw"))) {
      EXPECT_EQ(ReadFileBytes(out.File("screen.raw")), big);
    }
    if (result.signal == signal && !std::filesystem::exists(out.File("screen.raw"))) {
      ++caught;
      // Nothing is said to be kept that is not.
      EXPECT_EQ(result.err.find(" is kept"), std::string::npos) << Printed(result);
    }
  }
  std::printf("[ figures  ] %d of 6 ended in the middle of the raw file's write\n", caught);
  EXPECT_GE(caught, 1) << "no run was ended while its file was written: the test proves nothing";
}

// Ended once the raw file is in place and while the picture is written (8
// times larger, which takes its time): the raw file stays, the picture's
// temporary file goes, and the last words say which is which.
TEST(InterruptedCapture, ARawFileKeptWithoutItsPictureIsSaidSo) {
  std::optional<VphoneProcess> phone = VphoneProcess::Start({});
  ASSERT_TRUE(phone);
  int caught = 0;
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    TempDir out;
    const std::string raw = out.File("screen.raw");
    // The first file renamed into place is the raw file.
    const CliResult result = SignalAtFirst(IN_MOVED_TO, out,
                                           {"capture", "--port", phone->Path(), "--scale", "8",
                                            "-o", out.File("screen.png"), "--raw", raw},
                                           signal);
    EXPECT_TRUE(std::filesystem::exists(raw)) << Printed(result);
    for (const std::string& name : out.Names()) {
      EXPECT_TRUE(name == "screen.png" || name == "screen.raw") << name << "\n" << Printed(result);
    }
    if (result.signal != signal || std::filesystem::exists(out.File("screen.png"))) continue;
    ++caught;
    EXPECT_NE(result.err.find("zorvik-cli: stopped while the picture was written: " + raw +
                              " is kept, the picture is not\n"),
              std::string::npos)
        << Printed(result);
  }
  std::printf("[ figures  ] %d of 6 ended between the raw file and its picture\n", caught);
  EXPECT_GE(caught, 1) << "no run was ended while its picture was written: the test proves nothing";
}

}  // namespace
}  // namespace zorvik::testing
