// The line-rate arithmetic of the phone's output: exact, and free of drift.
#include "vphone/output_pacer.h"

#include <gtest/gtest.h>

namespace zorvik::vphone {
namespace {

constexpr std::int64_t kSecond = 1'000'000'000;

TEST(ByteDueNs, CountsTenBitsAByteFromTheStartOfTheBurst) {
  struct Case {
    std::uint64_t index;
    std::uint32_t baud;
    std::int64_t due;
  } cases[] = {
      {0, 9600, 0},
      {1, 9600, 1'041'666},  // 10 / 9600 s, rounded down
      {960, 9600, kSecond},  // exactly one second, not 960 roundings later
      {11520, 115200, kSecond},
      {11520 * 3600, 115200, 3600 * kSecond},
      {1, 1, 10 * kSecond},
      {7, 4'000'000'000u, 17},                               // 70 bits at 4 Gbit/s: 17.5 ns
      {1'000'000'000'000, 9600, 1'041'666'666'666'666'666},  // no overflow on long runs
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ByteDueNs(c.index, c.baud), c.due) << c.index << " at " << c.baud;
  }
}

TEST(BytesDueBy, IsTheInverseOfByteDueNs) {
  for (const std::uint32_t baud : {1u, 300u, 9600u, 115200u, 921600u, 3'000'000u, 4'294'967'295u}) {
    EXPECT_EQ(BytesDueBy(-1, baud), 0u);
    EXPECT_EQ(BytesDueBy(0, baud), 1u);
    for (std::uint64_t index = 1; index < 5'000'000; index = index * 3 + 1) {
      const std::int64_t due = ByteDueNs(index, baud);
      EXPECT_EQ(BytesDueBy(due, baud), index + 1) << index << " at " << baud;
      if (due > ByteDueNs(index - 1, baud)) {
        EXPECT_EQ(BytesDueBy(due - 1, baud), index) << index << " at " << baud;
      }
    }
  }
}

TEST(OutputPacer, PassesEverythingWhenUnpaced) {
  OutputPacer pacer(0);
  pacer.Ready(5);
  EXPECT_FALSE(pacer.Paced());
  EXPECT_EQ(pacer.Allowance(5, 100'000), 100'000u);
}

TEST(OutputPacer, LateWakeUpsDoNotAddUp) {
  // 960 bytes a second. Taking whatever is due at wake-ups that come late by
  // a varying amount, the second's worth is out at one second, not later.
  OutputPacer pacer(9600);
  const std::int64_t start = 1000 * kSecond;
  pacer.Ready(start);
  std::int64_t now = start;
  std::size_t sent = 0;
  for (int wake = 0; sent < 961; ++wake) {
    const std::size_t allowed = pacer.Allowance(now, 961 - sent);
    pacer.Sent(allowed);
    sent += allowed;
    ASSERT_LE(sent, BytesDueBy(now - start, 9600));
    if (sent < 961) {
      EXPECT_GT(pacer.NextDueNs(), now);
      now = pacer.NextDueNs() + (wake % 7) * 100'000;  // 0 to 0.6 ms late
    }
  }
  EXPECT_GE(now, start + kSecond);
  EXPECT_LT(now, start + kSecond + 1'000'000);
}

TEST(OutputPacer, StartsANewBurstAfterIdleTimeButNotWhileBusy) {
  OutputPacer pacer(9600);
  pacer.Ready(0);
  EXPECT_EQ(pacer.Allowance(0, 10), 1u);
  pacer.Sent(1);
  // More bytes ready while the first is still on the line: the schedule holds.
  pacer.Ready(500'000);
  EXPECT_EQ(pacer.Allowance(500'000, 10), 0u);
  EXPECT_EQ(pacer.NextDueNs(), 1'041'666);
  // After ten idle seconds no burst of ten seconds' worth: one byte now.
  pacer.Ready(10 * kSecond);
  EXPECT_EQ(pacer.Allowance(10 * kSecond, 100'000), 1u);
  EXPECT_EQ(pacer.NextDueNs(), 10 * kSecond);
}

TEST(OutputPacer, TellsWhenABatchOfBytesIsDue) {
  OutputPacer pacer(9600);
  pacer.Ready(0);
  pacer.Sent(pacer.Allowance(0, 100));  // byte 0 goes at once
  EXPECT_EQ(pacer.DueNs(1), pacer.NextDueNs());
  // Bytes 1 to 16 are all due when byte 16 is, and not a nanosecond before.
  const std::int64_t due = pacer.DueNs(16);
  EXPECT_EQ(due, ByteDueNs(16, 9600));
  EXPECT_EQ(pacer.Allowance(due, 100), 16u);
  EXPECT_EQ(pacer.Allowance(due - 1, 100), 15u);
}

}  // namespace
}  // namespace zorvik::vphone
