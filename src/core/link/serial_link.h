// SerialLink: command lines out, reply lines and exact byte counts in, on
// one open Port, each read bounded by its own time limit in milliseconds.
//
// Reads hand out a view into the link's own buffer, good until its next
// read: a line without its CR LF, a block of bytes. A line's text ends at a
// zero byte, as the phone's lines always have.
//
// Besides each read's own limit, every exchange (all that is read after one
// line was sent, until the next) has a budget: kExchangeBytes bytes, and
// kExchangeLimits times the longest limit of its reads, counted from the
// line. A phone that floods, with or without line ends, can otherwise keep a
// caller that passes over lines reading for ever. Once the budget is spent a
// read times out at once; the next line sent starts a new budget.
//
// A link may watch a stop flag, which any thread or a signal handler sets:
// every wait then runs in slices of kStopSliceMs and a read ends kStopped
// within one slice of the request.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "link/port.h"

namespace zorvik {

// The most reply bytes one exchange reads: far above the longest answer a
// phone gives between two lines of ours (a file header, a chunk of 1 KiB).
inline constexpr std::size_t kExchangeBytes = 256 * 1024;
// The most time one exchange takes, in the longest limit of its reads.
inline constexpr std::uint32_t kExchangeLimits = 10;
// How long a wait goes on before it looks at the stop flag again: well
// inside the tenth of a second a stop may take.
inline constexpr std::uint32_t kStopSliceMs = 20;

enum class ReadStatus {
  kDone,      // the line (or maxLen bytes of one), or all the bytes asked for
  kTimedOut,  // the limit, or the exchange's budget, passed first
  kStopped,   // a stop was asked for
};

struct LineRead {
  ReadStatus status = ReadStatus::kTimedOut;
  // The line's text without CR LF; when it did not end, what had come.
  std::string_view text;
  bool ok() const { return status == ReadStatus::kDone; }
};

struct BlockRead {
  ReadStatus status = ReadStatus::kTimedOut;
  std::span<const std::uint8_t> bytes;  // all of them, or what had come
  bool ok() const { return status == ReadStatus::kDone; }
};

// Hears every line that goes to the phone and every line that comes back,
// in order, for a log of the dialogue.
class LineWatcher {
 public:
  virtual ~LineWatcher() = default;
  virtual void LineSent(std::string_view line) = 0;
  virtual void LineReceived(std::string_view line) = 0;
};

class SerialLink {
 public:
  // `stop` and `watcher` may be null; both outlive the link.
  explicit SerialLink(Port& port, const std::atomic<bool>* stop = nullptr,
                      LineWatcher* watcher = nullptr);

  // One line of at most `maxLen` bytes (at least 1): done when a line ending
  // in CR LF has come, or maxLen bytes without a line end. Empty lines are
  // passed over within the same limit. A LF that opens a line is the tail of
  // a CR LF whose CR ended the previous read at maxLen, and is dropped; any
  // other lone CR or LF is text.
  LineRead ReadLine(std::size_t maxLen, std::uint32_t limitMs);

  // Exactly `count` bytes; those behind them stay queued for the next read.
  BlockRead ReadBlock(std::size_t count, std::uint32_t limitMs);

  // Drops what the port brings until nothing has come for `quietMs`, or for
  // `limitMs` in all: what is still on its way from an earlier exchange.
  // False when a stop ended it.
  bool Drain(std::uint32_t quietMs, std::uint32_t limitMs);

  // Writes the text, then CR LF, and starts a new exchange; nothing once a
  // stop has been asked for.
  void SendLine(std::string_view text);

  // Every byte the port has brought since the link was made, dropped ones
  // included: whether anything came back at all.
  std::uint64_t BytesReceived() const { return received_; }
  bool StopRequested() const { return stop_ != nullptr && stop_->load(std::memory_order_relaxed); }
  std::uint64_t NowMs() const { return port_.NowMs(); }
  std::int32_t Baud() const { return port_.Baud(); }

 private:
  void StartExchange();
  // `limitMs`, cut to what is left of the exchange's time.
  std::uint32_t WithinExchange(std::uint32_t limitMs);
  // What to hand the port as its next wait: the time left of `limitMs`
  // since `startMs`, in slices when a stop is watched.
  std::uint32_t NextWait(std::uint64_t startMs, std::uint32_t limitMs) const;
  bool LimitPassed(std::uint64_t startMs, std::uint32_t limitMs) const;
  // The text of the line stored so far, up to a zero byte.
  std::string_view LineSoFar(std::size_t count) const;

  Port& port_;
  const std::atomic<bool>* stop_;
  LineWatcher* watcher_;
  std::vector<char> line_;
  std::vector<std::uint8_t> block_;
  std::uint64_t received_ = 0;
  std::uint64_t exchangeStartMs_ = 0;
  std::size_t exchangeBytes_ = 0;
  std::uint32_t exchangeLimitMs_ = 0;  // the longest limit of a read in it
  bool exchangeStarted_ = false;
};

}  // namespace zorvik
