#include "progress_line.h"

#include <algorithm>
#include <cstdio>

#include "messages.h"

namespace zorvik::cli {
namespace {

std::string TimeText(std::uint64_t seconds) {
  char text[32];
  if (seconds >= 3600) {
    std::snprintf(text, sizeof text, "%llu:%02llu:%02llu",
                  static_cast<unsigned long long>(seconds / 3600),
                  static_cast<unsigned long long>(seconds / 60 % 60),
                  static_cast<unsigned long long>(seconds % 60));
  } else {
    std::snprintf(text, sizeof text, "%llu:%02llu", static_cast<unsigned long long>(seconds / 60),
                  static_cast<unsigned long long>(seconds % 60));
  }
  return text;
}

}  // namespace

std::string FormatProgressLine(std::int64_t position, std::int64_t max, std::uint64_t elapsedMs) {
  // An empty file is done as soon as it starts.
  const std::int64_t total = std::max<std::int64_t>(max, 0);
  const std::int64_t done = std::clamp<std::int64_t>(position, 0, total);
  const int percent = total == 0 ? 100 : static_cast<int>(done * 100 / total);
  const int cells =
      total == 0 ? kProgressBarCells : static_cast<int>(done * kProgressBarCells / total);

  std::string line = "[";
  line.append(static_cast<std::size_t>(cells), '#');
  line.append(static_cast<std::size_t>(kProgressBarCells - cells), '.');
  line += "] ";

  char text[96];
  std::snprintf(text, sizeof text, "%3d%%", percent);
  line += text;

  if (done == 0 || elapsedMs == 0) {
    line += "   --.- ";
    line += Text(Msg::kRateUnit);
    line += "   --:-- ";
    line += Text(Msg::kTimeLeft);
    return line;
  }
  const double bytesPerSecond = static_cast<double>(done) * 1000.0 / static_cast<double>(elapsedMs);
  const auto remaining = static_cast<double>(total - done);
  // Rounded up, so that "0:00" means there is nothing left.
  const auto secondsLeft = static_cast<std::uint64_t>(remaining / bytesPerSecond + 0.999);
  std::snprintf(text, sizeof text, "  %6.1f ", bytesPerSecond / 1024.0);
  line += text;
  line += Text(Msg::kRateUnit);
  std::snprintf(text, sizeof text, "  %6s ", TimeText(secondsLeft).c_str());
  line += text;
  line += Text(Msg::kTimeLeft);
  return line;
}

}  // namespace zorvik::cli
