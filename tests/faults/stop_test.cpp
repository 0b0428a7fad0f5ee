// A stop asked for from another thread while the capture waits on a real
// pseudo-terminal, at each step: the capture ends "stopped" long before the
// phone's answer would have come, the port has its own settings again, and
// the phone keeps its screen copy.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <thread>

#include "pty_capture.h"
#include "terminal_settings.h"
#include "time_factor.h"

namespace zorvik::testing {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

struct StopRow {
  const char* step;
  const char* misbehaviour;  // the phone's plan: it holds its answer after `heard`
  const char* heard;         // the line after which the stop is asked for
  bool pims = false;
};

// Each phone holds its answer for three seconds, far past the stop.
const StopRow kRows[] = {
    {"reset", "--late atz=3000", "ATZ"},
    {"screen copy", "--late sos=3000", "AT+SOS"},
    {"PIMS&FM mode", "--late fsif=3000", "AT+FSIF", true},
    {"directory change", "--late fscd=3000", "AT+FSCD=\"/\""},
    {"file header", "--late fsfr=3000", "AT+FSFR=-1,\"screenshot.raw\""},
    {"next chunk", "--stall-after 3", "##>"},
};

TEST(StopTest, AStopAtEachStepEndsTheCaptureAndKeepsThePhonesCopy) {
  for (const StopRow& row : kRows) {
    SCOPED_TRACE(row.step);
    TempDir dir;
    const std::string plan = dir.File("plan.txt");
    std::ofstream(plan) << row.misbehaviour << "\n";
    std::optional<VphoneProcess> phone = VphoneProcess::Start({"--plan", plan});
    ASSERT_TRUE(phone);
    const std::optional<termios> before = TerminalSettings(phone->Path());
    ASSERT_TRUE(before);

    Clock::time_point asked{};
    PtyCaptureOptions options;
    options.pimsMode = row.pims;
    options.beside = [&](CaptureSession& session) {
      const auto start = Clock::now();
      while (!AnyLineStartsWith(phone->ReceivedLines(), row.heard) &&
             Clock::now() - start < Ceiling(milliseconds(5000))) {
        std::this_thread::sleep_for(milliseconds(2));
      }
      std::this_thread::sleep_for(milliseconds(100));
      asked = Clock::now();
      session.RequestStop();
    };
    const auto start = Clock::now();
    const PtyCapture capture = CaptureFrom(*phone, options);
    const auto ended = start + capture.elapsed;
    const std::string context = capture.Context();

    EXPECT_EQ(capture.result.outcome.cause, Cause::kStopped) << context;
    EXPECT_LT(ended - asked, Ceiling(milliseconds(1000))) << "well before the phone answers";
    EXPECT_TRUE(capture.portClosed) << context;
    EXPECT_FALSE(capture.frameKept) << context;
    EXPECT_FALSE(capture.PhoneHeard("AT+FSFE")) << context;
    EXPECT_FALSE(capture.PhoneHeard("# deleted")) << context;
    const std::optional<termios> after = TerminalSettings(phone->Path());
    ASSERT_TRUE(after);
    EXPECT_EQ(SettingsBackDiffer(*before, *after), "");
    std::printf(
        "[ figures  ] stop at the %-16s port given back %3lld ms after the request\n", row.step,
        static_cast<long long>(std::chrono::duration_cast<milliseconds>(ended - asked).count()));
  }
}

// The frame is kept by then: the capture is done, and only the deletion's
// answer is not waited for.
TEST(StopTest, AStopDuringTheDeletionLeavesADoneCapture) {
  std::optional<VphoneProcess> phone = VphoneProcess::Start({"--late", "fsfe=3000"});
  ASSERT_TRUE(phone);
  PtyCaptureOptions options;
  options.beside = [&](CaptureSession& session) {
    const auto start = Clock::now();
    while (!AnyLineStartsWith(phone->ReceivedLines(), "AT+FSFE") &&
           Clock::now() - start < Ceiling(milliseconds(5000))) {
      std::this_thread::sleep_for(milliseconds(2));
    }
    session.RequestStop();
  };
  const PtyCapture capture = CaptureFrom(*phone, options);
  EXPECT_TRUE(capture.result.Done()) << capture.Context();
  EXPECT_EQ(capture.result.deletion.cause, Cause::kStopped) << capture.Context();
  EXPECT_LT(capture.elapsed, Ceiling(milliseconds(2000)));
  EXPECT_TRUE(capture.portClosed);
}

}  // namespace
}  // namespace zorvik::testing
