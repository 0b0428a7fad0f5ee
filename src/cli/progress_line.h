// The transfer's progress as one line of text: a bar, the percent done, the
// rate in KB/s (1024 bytes) and the time left. No I/O.
#pragma once

#include <cstdint>
#include <string>

namespace zorvik::cli {

inline constexpr int kProgressBarCells = 24;

// `elapsedMs` counts from the start of the transfer. Rate and time left show
// as dashes until a byte has come and a millisecond has passed.
std::string FormatProgressLine(std::int64_t position, std::int64_t max, std::uint64_t elapsedMs);

}  // namespace zorvik::cli
