// Line and block framing on top of a Port.
//
// Every read measures its limit on the port's clock from the start of the
// call and hands the time still left to ReadSome, which does the waiting; a
// limit of 0 therefore makes exactly one read attempt. Nothing carries over
// between calls except the bytes still queued in the port and what the
// exchange has used of its budget.
#include "link/serial_link.h"

#include <algorithm>
#include <string>

namespace zorvik {
namespace {

constexpr char kCr = '\r';
constexpr char kLf = '\n';

}  // namespace

SerialLink::SerialLink(Port& port, const std::atomic<bool>* stop, LineWatcher* watcher)
    : port_(port), stop_(stop), watcher_(watcher) {}

void SerialLink::StartExchange() {
  exchangeStartMs_ = port_.NowMs();
  exchangeBytes_ = 0;
  exchangeLimitMs_ = 0;
  exchangeStarted_ = true;
}

std::uint32_t SerialLink::WithinExchange(std::uint32_t limitMs) {
  // Nothing sent yet: the exchange begins with its first read.
  if (!exchangeStarted_) StartExchange();
  // The longest limit of the exchange counts: a caller that hands on what is
  // left of its own wait asks for less and less.
  exchangeLimitMs_ = std::max(exchangeLimitMs_, limitMs);
  const std::uint64_t budget = std::uint64_t{exchangeLimitMs_} * kExchangeLimits;
  const std::uint64_t used = port_.NowMs() - exchangeStartMs_;
  const std::uint64_t left = used >= budget ? 0 : budget - used;
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(limitMs, left));
}

std::uint32_t SerialLink::NextWait(std::uint64_t startMs, std::uint32_t limitMs) const {
  const std::uint64_t elapsed = port_.NowMs() - startMs;
  const std::uint32_t left = elapsed >= limitMs ? 0 : static_cast<std::uint32_t>(limitMs - elapsed);
  return stop_ != nullptr ? std::min(left, kStopSliceMs) : left;
}

bool SerialLink::LimitPassed(std::uint64_t startMs, std::uint32_t limitMs) const {
  return port_.NowMs() - startMs >= limitMs;
}

std::string_view SerialLink::LineSoFar(std::size_t count) const {
  const std::string_view stored(line_.data(), count);
  return stored.substr(0, stored.find('\0'));
}

LineRead SerialLink::ReadLine(std::size_t maxLen, std::uint32_t limitMs) {
  if (maxLen == 0) return {ReadStatus::kDone, {}};
  if (line_.size() < maxLen) line_.resize(maxLen);
  limitMs = WithinExchange(limitMs);
  const std::uint64_t start = port_.NowMs();
  std::size_t count = 0;
  for (;;) {
    if (StopRequested()) return {ReadStatus::kStopped, LineSoFar(count)};
    if (exchangeBytes_ >= kExchangeBytes) return {ReadStatus::kTimedOut, LineSoFar(count)};
    // One byte at a time: whatever follows the line end belongs to the next read.
    const std::span<const std::uint8_t> got = port_.ReadSome(1, NextWait(start, limitMs));
    if (!got.empty()) {
      ++exchangeBytes_;
      ++received_;
      const char c = static_cast<char>(got[0]);
      if (!(c == kLf && count == 0)) {
        line_[count++] = c;
        if (count >= 2 && line_[count - 2] == kCr && line_[count - 1] == kLf) {
          count -= 2;
          // An empty line: start over within the same limit.
          if (count > 0) {
            const std::string_view text = LineSoFar(count);
            if (watcher_ != nullptr) watcher_->LineReceived(text);
            return {ReadStatus::kDone, text};
          }
        } else if (count == maxLen) {
          const std::string_view text = LineSoFar(count);
          if (watcher_ != nullptr) watcher_->LineReceived(text);
          return {ReadStatus::kDone, text};
        }
      }
    }
    if (LimitPassed(start, limitMs)) return {ReadStatus::kTimedOut, LineSoFar(count)};
  }
}

BlockRead SerialLink::ReadBlock(std::size_t count, std::uint32_t limitMs) {
  if (count == 0) return {ReadStatus::kDone, {}};
  if (block_.size() < count) block_.resize(count);
  limitMs = WithinExchange(limitMs);
  const std::uint64_t start = port_.NowMs();
  std::size_t stored = 0;
  const auto soFar = [&] { return std::span<const std::uint8_t>(block_.data(), stored); };
  for (;;) {
    if (StopRequested()) return {ReadStatus::kStopped, soFar()};
    if (exchangeBytes_ >= kExchangeBytes) return {ReadStatus::kTimedOut, soFar()};
    // Ask for exactly what is missing, so that bytes behind the block stay
    // queued; never more than the exchange may still read.
    const std::size_t missing = std::min(count - stored, kExchangeBytes - exchangeBytes_);
    const std::span<const std::uint8_t> got = port_.ReadSome(missing, NextWait(start, limitMs));
    const std::size_t taken = std::min(got.size(), missing);
    std::copy_n(got.begin(), taken, block_.begin() + static_cast<std::ptrdiff_t>(stored));
    stored += taken;
    exchangeBytes_ += taken;
    received_ += taken;
    if (stored == count) return {ReadStatus::kDone, soFar()};
    if (LimitPassed(start, limitMs)) return {ReadStatus::kTimedOut, soFar()};
  }
}

bool SerialLink::Drain(std::uint32_t quietMs, std::uint32_t limitMs) {
  const std::uint64_t start = port_.NowMs();
  std::uint64_t lastByte = start;
  for (;;) {
    if (StopRequested()) return false;
    const std::uint64_t now = port_.NowMs();
    if (now - start >= limitMs || now - lastByte >= quietMs) break;
    std::uint64_t wait = std::min(quietMs - (now - lastByte), limitMs - (now - start));
    if (stop_ != nullptr) wait = std::min<std::uint64_t>(wait, kStopSliceMs);
    const std::size_t dropped =
        port_.ReadSome(kExchangeBytes, static_cast<std::uint32_t>(wait)).size();
    if (dropped > 0) {
      received_ += dropped;
      lastByte = port_.NowMs();
    }
  }
  StartExchange();
  return true;
}

void SerialLink::SendLine(std::string_view text) {
  // Once a stop is asked for nothing more goes to the phone: the read that
  // follows says it was stopped.
  if (StopRequested()) return;
  std::string line;
  line.reserve(text.size() + 2);
  line.append(text);
  line.append("\r\n");
  port_.Write(std::span(reinterpret_cast<const std::uint8_t*>(line.data()), line.size()));
  if (watcher_ != nullptr) watcher_->LineSent(text);
  StartExchange();
}

}  // namespace zorvik
