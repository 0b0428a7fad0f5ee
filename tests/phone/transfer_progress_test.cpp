// How far a file read has come and the time left, from the bytes and the
// time so far.
#include "phone/transfer_progress.h"

#include <gtest/gtest.h>

namespace zorvik {
namespace {

// Percent, rate and time left are worked out from position, size and elapsed time alone, and a
// second function turns seconds into clock text.
TEST(TransferProgress, PercentRateAndTimeLeft) {
  const struct {
    const char* name;
    std::int64_t position, size;
    std::uint64_t elapsedMs;
    int percent;
    // Rounded up: 15488 bytes in 1.4 s is about 11063 a second, so the remaining 139392 take 12.6
    // s, given as 13.
    std::optional<std::uint64_t> secondsLeft;
  } cases[] = {
      {"nothing yet", 0, 154880, 500, 0, std::nullopt},
      {"no time yet", 1000, 154880, 0, 0, std::nullopt},
      {"a tenth in 1.4 s", 15488, 154880, 1400, 10, 13},
      {"rounded up: a little left is a second", 154879, 154880, 14000, 99, 1},
      {"all of it", 154880, 154880, 14000, 100, 0},
      {"more than announced", 200000, 154880, 14000, 100, 0},
      {"an empty file", 0, 0, 0, 100, std::nullopt},
      {"no size yet", 100, -1, 10, 100, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TransferProgress progress = EstimateTransfer(c.position, c.size, c.elapsedMs);
    EXPECT_EQ(progress.percent, c.percent);
    EXPECT_EQ(progress.secondsLeft, c.secondsLeft);
    // Rate and time left are either both known or both absent.
    EXPECT_EQ(progress.bytesPerSecond.has_value(), c.secondsLeft.has_value());
  }
  EXPECT_DOUBLE_EQ(*EstimateTransfer(15488, 154880, 1400).bytesPerSecond, 15488 / 1.4);
}

// Minutes get a leading zero only behind hours: 3723 is 3600 + 2 * 60 + 3, so "1:02:03".
TEST(TransferProgress, ClockText) {
  EXPECT_EQ(ClockText(0), "0:00");
  EXPECT_EQ(ClockText(7), "0:07");
  EXPECT_EQ(ClockText(750), "12:30");
  EXPECT_EQ(ClockText(3599), "59:59");
  EXPECT_EQ(ClockText(3723), "1:02:03");
}

}  // namespace
}  // namespace zorvik
