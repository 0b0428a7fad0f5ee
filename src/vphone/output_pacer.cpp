/*
 * Starts a new schedule when the line has been idle, and tells how many bytes the running one has
 * released.
 */
#include "vphone/output_pacer.h"

#include <algorithm>

namespace zorvik::vphone {

void OutputPacer::Ready(std::int64_t nowNs) {
  if (!Paced()) return;
  if (!started_ || NextDueNs() < nowNs) {
    started_ = true;
    burstStartNs_ = nowNs;
    sent_ = 0;
  }
}

std::size_t OutputPacer::Allowance(std::int64_t nowNs, std::size_t wanted) const {
  if (!Paced()) return wanted;
  // At 9600 baud, 1 s into a burst 961 bytes are due, since byte 0 goes at once; with 900 sent, 61
  // remain.
  const std::uint64_t due = BytesDueBy(nowNs - burstStartNs_, baud_);
  if (due <= sent_) return 0;
  return static_cast<std::size_t>(std::min<std::uint64_t>(due - sent_, wanted));
}

}  // namespace zorvik::vphone
