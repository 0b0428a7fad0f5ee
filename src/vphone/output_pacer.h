// Holds the phone's output to the rate of a real serial line: N bits per
// second at 10 bits a byte (start bit, 8 data bits, stop bit), so N/10 bytes
// per second. Bytes are held to a schedule counted from the start of a
// burst, not paced by per-byte sleeps, so late wake-ups do not add up.
// No clock of its own: the caller passes the time in nanoseconds.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zorvik::vphone {

inline constexpr std::uint64_t kBitsPerByte = 10;

// When byte `index` (0-based) of a burst may start, in nanoseconds after the
// burst's first byte, at `baud` bits per second (not 0). Exact to the
// nanosecond below, never drifting: byte 960 at 9600 baud is at 1 s sharp.
constexpr std::int64_t ByteDueNs(std::uint64_t index, std::uint32_t baud) {
  const std::uint64_t bits = index * kBitsPerByte;
  return static_cast<std::int64_t>(bits / baud * 1'000'000'000u +
                                   bits % baud * 1'000'000'000u / baud);
}

// How many bytes of a burst may have started `elapsedNs` after its first
// byte: the inverse of ByteDueNs (byte 0 starts at once).
constexpr std::uint64_t BytesDueBy(std::int64_t elapsedNs, std::uint32_t baud) {
  if (elapsedNs < 0) return 0;
  // Byte k is due when 10k * 1e9 / baud, rounded down, is at most elapsedNs,
  // that is when its first bit, 10k, lies below (elapsedNs + 1) * baud / 1e9.
  const auto ns = static_cast<std::uint64_t>(elapsedNs) + 1;
  const std::uint64_t seconds = ns / 1'000'000'000u;
  const std::uint64_t rest = ns % 1'000'000'000u;
  const std::uint64_t bits = seconds * baud + (rest * baud + 999'999'999u) / 1'000'000'000u;
  return (bits + kBitsPerByte - 1) / kBitsPerByte;
}

class OutputPacer {
 public:
  // A `baud` of 0 paces nothing.
  explicit OutputPacer(std::uint32_t baud) : baud_(baud) {}

  bool Paced() const { return baud_ != 0; }

  // New bytes are ready at `nowNs`. A line that has been idle (its schedule
  // lies in the past) starts a new burst now; one that is still busy goes on
  // with its schedule.
  void Ready(std::int64_t nowNs);

  // How many of `wanted` bytes may be written at `nowNs`.
  std::size_t Allowance(std::int64_t nowNs, std::size_t wanted) const;

  // `count` bytes have been written.
  void Sent(std::size_t count) { sent_ += count; }

  // When the next byte may go.
  std::int64_t NextDueNs() const { return DueNs(1); }
  // When all of the next `count` bytes (1 or more) may have gone.
  std::int64_t DueNs(std::size_t count) const {
    return burstStartNs_ + ByteDueNs(sent_ + count - 1, baud_);
  }

 private:
  std::uint32_t baud_;
  std::int64_t burstStartNs_ = 0;
  std::uint64_t sent_ = 0;  // bytes of this burst written
  bool started_ = false;
};

}  // namespace zorvik::vphone
