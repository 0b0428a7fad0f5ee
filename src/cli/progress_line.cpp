/*
 * Builds the bar from position and maximum, and takes percent, rate and time left from
 * EstimateTransfer.
 */
#include "progress_line.h"

#include <algorithm>
#include <cstdio>

#include "messages.h"
#include "phone/transfer_progress.h"

namespace zorvik::cli {

std::string FormatProgressLine(std::int64_t position, std::int64_t max, std::uint64_t elapsedMs) {
  const TransferProgress progress = EstimateTransfer(position, max, elapsedMs);
  // An empty file is done as soon as it starts.
  const std::int64_t total = std::max<std::int64_t>(max, 0);
  // Bounds the cell count to 0 to 24; a negative count of dots would turn into a huge size_t
  // below.
  const std::int64_t done = std::clamp<std::int64_t>(position, 0, total);
  // Rounds down: 199 of 200 bytes fill 23 cells, so the last cell waits for the last byte.
  const int cells =
      total == 0 ? kProgressBarCells : static_cast<int>(done * kProgressBarCells / total);

  std::string line = "[";
  line.append(static_cast<std::size_t>(cells), '#');
  line.append(static_cast<std::size_t>(kProgressBarCells - cells), '.');
  line += "] ";

  char text[96];
  std::snprintf(text, sizeof text, "%3d%%", progress.percent);
  line += text;

  // One missing estimate dashes out both, and returning here keeps the dereferences below off an
  // empty optional.
  if (!progress.bytesPerSecond || !progress.secondsLeft) {
    line += "   --.- ";
    line += Text(Msg::kRateUnit);
    line += "   --:-- ";
    line += Text(Msg::kTimeLeft);
    return line;
  }
  std::snprintf(text, sizeof text, "  %6.1f ", *progress.bytesPerSecond / 1024.0);
  line += text;
  line += Text(Msg::kRateUnit);
  std::snprintf(text, sizeof text, "  %6s ", ClockText(*progress.secondsLeft).c_str());
  line += text;
  line += Text(Msg::kTimeLeft);
  return line;
}

}  // namespace zorvik::cli
