// How far a file read has come and how long the rest will take, from the
// bytes so far and the time they took; the command line's progress line and
// the window's bar can say the same. No I/O.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zorvik {

struct TransferProgress {
  int percent = 0;                           // of the size announced; 100 for an empty file
  std::optional<double> bytesPerSecond;      // once a byte has come and a millisecond passed
  std::optional<std::uint64_t> secondsLeft;  // with the rate; rounded up, so 0 means done
};

// `elapsedMs` counts from the file's header. A position outside 0..size is
// taken as the nearer end.
TransferProgress EstimateTransfer(std::int64_t position, std::int64_t size,
                                  std::uint64_t elapsedMs);

// "0:07", "12:30"; from an hour on "1:02:03".
std::string ClockText(std::uint64_t seconds);

}  // namespace zorvik
