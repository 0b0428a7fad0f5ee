// A phone (or a wrong device) that floods the line with bytes and no line
// end, from one command of the dialogue on, for as long as anyone reads. No
// limit of a single read ever runs out, as bytes keep coming; the exchange's
// budget ends each wait, the capture fails like one with a phone that
// doesn't answer, nothing is deleted before a clean read, and the reading,
// in blocks, costs little processor time.
#include <gtest/gtest.h>

#include <cstdio>

#include "pty_capture.h"
#include "time_factor.h"

namespace zorvik::testing {
namespace {

using std::chrono::milliseconds;

constexpr std::string_view kDelete = R"(AT+FSFE=-1,"screenshot.raw")";

TEST(Flood, EachWaitEndsAtItsBudgetAndNothingIsDeletedUnread) {
  const struct {
    const char* at;
    bool pims;
    bool shown;  // the frame was drawn: the file was read whole before the flood
  } rows[] = {
      {"atz", false, false},  {"sos", false, false},  {"fsif", true, false},
      {"fscd", false, false}, {"fsfr", false, false}, {"fsfe", false, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.at);
    std::optional<VphoneProcess> phone = VphoneProcess::Start({"--flood-at", row.at});
    ASSERT_TRUE(phone);
    PtyCaptureOptions options;
    options.pimsMode = row.pims;
    const PtyCapture capture = CaptureFrom(*phone, options);
    const std::string context = capture.Context();
    EXPECT_EQ(capture.result.Done(), row.shown) << context;
    // As for a phone that does not answer: no wrong answer, no box.
    const Cause cause = capture.result.outcome.cause;
    if (!row.shown) {
      EXPECT_TRUE(cause == Cause::kNoAnswer || cause == Cause::kNoOk || cause == Cause::kStalled)
          << context;
    }
    // The deletion is asked for only after a clean read: the flood at
    // AT+FSFE is the one row where it is sent.
    EXPECT_EQ(capture.PhoneHeard(kDelete), row.shown) << context;
    EXPECT_TRUE(capture.portClosed) << context;
    EXPECT_LE(capture.elapsed, Ceiling(milliseconds(3000))) << context;
    EXPECT_LE(capture.cpu, Ceiling(milliseconds(1500))) << context;
    std::printf("[ figures  ] flood at %-5s %5lld ms, CPU %4lld ms, %s\n", row.at,
                static_cast<long long>(capture.elapsed.count()),
                static_cast<long long>(capture.cpu.count()), capture.Said().c_str());
  }
}

}  // namespace
}  // namespace zorvik::testing
