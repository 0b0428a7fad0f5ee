// The cable pulled at each point of the file read, on a real pseudo-terminal:
// the virtual phone closes its side and exits, and every read after that
// fails at once (EIO, a hang-up). The capture must wait out its limits
// without spinning, end as that read ends, give the port back, and leave the
// screen copy on the phone.
#include <gtest/gtest.h>

#include <cstdio>

#include "pty_capture.h"
#include "time_factor.h"

namespace zorvik::testing {
namespace {

using std::chrono::milliseconds;

constexpr std::string_view kDelete = R"(AT+FSFE=-1,"screenshot.raw")";
constexpr double kMaxCpuPercent = 5.0;
// Slack on top of the limits that a pulled cable makes the capture wait out.
constexpr milliseconds kSlack{1500};

struct CableRow {
  const char* point;
  milliseconds waited;  // the limits that pass without a byte
  Cause cause;
  const char* says;  // the system's words for it, "" for none
};

const CableRow kRows[] = {
    // The echo of AT+FSFR never comes: its 1000 ms.
    {"echo", milliseconds(1000), Cause::kNoAnswer, "Телефон не отвечает"},
    // Half a header line: the reply loop's 5000 ms, then the quiet end.
    {"header", milliseconds(5000), Cause::kStalled, ""},
    // Half a chunk: the block read's 5000 ms.
    {"body", milliseconds(5000), Cause::kChunkLost, "Телефон не отвечает."},
    // No final OK: 5000 ms for the final line, 5000 ms more in the reply loop.
    {"final", milliseconds(10000), Cause::kStalled, ""},
};

TEST(CablePulled, EachPointGivesUpInTimeWithoutSpinningAndKeepsTheCopy) {
  for (const CableRow& row : kRows) {
    SCOPED_TRACE(row.point);
    std::optional<VphoneProcess> phone = VphoneProcess::Start({"--pull-at", row.point});
    ASSERT_TRUE(phone);
    const PtyCapture capture = CaptureFrom(*phone);
    const std::string context = capture.Context();

    EXPECT_FALSE(capture.result.Done()) << context;
    EXPECT_EQ(capture.result.outcome.cause, row.cause) << context;
    EXPECT_EQ(capture.result.outcome.step, Step::kReadFile) << context;
    EXPECT_EQ(capture.Said(), row.says) << context;
    EXPECT_GE(capture.elapsed, row.waited - milliseconds(50)) << context;
    EXPECT_LE(capture.elapsed, row.waited + Ceiling(kSlack)) << context;
    EXPECT_LT(capture.CpuPercent(), Ceiling(kMaxCpuPercent)) << context;
    EXPECT_TRUE(capture.portClosed) << context;
    EXPECT_FALSE(capture.PhoneHeard(kDelete)) << context;
    EXPECT_FALSE(capture.frameKept) << context;
    EXPECT_EQ(phone->WaitForExit(milliseconds(2000)), 0) << "the phone ends once the cable is out";
    // The figures of docs/reliability.md.
    std::printf(
        "[ figures  ] cable pulled at %-6s gave up after %5lld ms, CPU %3lld ms (%.2f %%)\n",
        row.point, static_cast<long long>(capture.elapsed.count()),
        static_cast<long long>(capture.cpu.count()), capture.CpuPercent());
  }
}

}  // namespace
}  // namespace zorvik::testing
