/*
 * Cuts the byte stream into lines, carrying an unfinished line and a trailing CR over from one
 * call to the next.
 */
#include "vphone/command_lines.h"

namespace zorvik::vphone {

void CommandLineSplitter::Feed(std::span<const std::uint8_t> bytes,
                               std::vector<std::string>& lines) {
  for (const std::uint8_t byte : bytes) {
    const bool lf = byte == '\n';
    if (lf && afterCr_) {
      afterCr_ = false;
      continue;
    }
    afterCr_ = byte == '\r';
    if (afterCr_ || lf) {
      if (!partial_.empty()) lines.push_back(std::move(partial_));
      // A moved-from string has no specified value, so this is what makes the next line start
      // empty.
      partial_.clear();
    } else if (partial_.size() < kMaxCommandLine) {
      partial_.push_back(static_cast<char>(byte));
    }
  }
}

}  // namespace zorvik::vphone
