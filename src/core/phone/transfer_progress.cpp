/*
 * Works out percent, rate and time left from a position, a size and the time taken, and writes
 * seconds as a clock text.
 */
#include "phone/transfer_progress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace zorvik {

TransferProgress EstimateTransfer(std::int64_t position, std::int64_t size,
                                  std::uint64_t elapsedMs) {
  TransferProgress progress;
  const std::int64_t total = std::max<std::int64_t>(size, 0);
  const std::int64_t done = std::clamp<std::int64_t>(position, 0, total);
  // An empty file is done as soon as it starts.
  progress.percent = total == 0 ? 100 : static_cast<int>(done * 100 / total);
  // Without bytes or time there is no rate, and the divisions below would have a zero divisor;
  // both optionals stay empty.
  if (done == 0 || elapsedMs == 0) return progress;
  const double rate = static_cast<double>(done) * 1000.0 / static_cast<double>(elapsedMs);
  progress.bytesPerSecond = rate;
  // With 300 of 1000 bytes after 2000 ms the rate is 150, and 700 / 150 = 4.67 becomes 5 seconds.
  progress.secondsLeft =
      static_cast<std::uint64_t>(std::ceil(static_cast<double>(total - done) / rate));
  return progress;
}

std::string ClockText(std::uint64_t seconds) {
  char text[32];
  const auto h = static_cast<unsigned long long>(seconds / 3600);
  // 3723 seconds give 62 minutes, of which 2 remain beside the hour: "1:02:03".
  const auto m = static_cast<unsigned long long>(seconds / 60 % 60);
  const auto s = static_cast<unsigned long long>(seconds % 60);
  if (h > 0) {
    std::snprintf(text, sizeof text, "%llu:%02llu:%02llu", h, m, s);
  } else {
    std::snprintf(text, sizeof text, "%llu:%02llu", m, s);
  }
  return text;
}

}  // namespace zorvik
