// SerialLink: command lines out, reply lines and exact byte counts in, each
// read bounded by its own time limit in milliseconds.
//
// Every call is given the port handle, which the owner keeps (-1 when no port
// is open). Reads never touch a byte of the caller's buffer outside the span
// they are given.
//
// Besides each read's own limit, every exchange (all that is read after one
// line was sent, until the next) has a budget: kExchangeBytes bytes, and
// kExchangeLimits times the longest limit of its reads, counted from the
// line. A phone that floods, with or without line ends, can otherwise keep a
// caller that passes over lines reading for ever. Once the budget is spent a
// read gives false at once, as a read whose limit passed; the next line sent
// starts a new budget. That is the only state the link keeps.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "link/port_backend.h"

namespace zorvik {

inline constexpr std::int32_t kNoPort = -1;

// The most reply bytes one exchange reads: far above the longest answer a
// phone gives between two lines of ours (a file header, a chunk of 1 KiB).
inline constexpr std::size_t kExchangeBytes = 256 * 1024;
// The most time one exchange takes, in the longest limit of its reads.
inline constexpr std::uint32_t kExchangeLimits = 10;

class SerialLink {
 public:
  explicit SerialLink(PortBackend& backend = SystemPortBackend()) : backend_(backend) {}

  // Returns the port handle, or a negative value when the port can't be opened.
  std::int32_t Open(const char* portName, std::int32_t baud, std::int32_t parity);
  // Does nothing for a negative handle.
  void Close(std::int32_t handle);

  // True when exactly buffer.size() bytes (at least 1) have been stored;
  // false when `limitMs` passed first, with what came stored at the front.
  // Bytes behind the count stay queued for the next read.
  bool ReadBlock(std::int32_t handle, std::span<std::uint8_t> buffer, std::uint32_t limitMs);

  // buffer.size() is maxLen. Zeroes the buffer, then reads one line: true when
  // a line ending in CR LF has come (stored without them, a zero byte behind
  // its text) or maxLen bytes came without a line end (no zero byte then).
  // Empty lines are passed over within the same limit. False at the limit,
  // with what came so far in the buffer.
  bool ReadLine(std::int32_t handle, std::span<char> buffer, std::uint32_t limitMs);

  // Reads lines as ReadLine does, passing over every one that does not begin
  // with `prefix`, until one does (true) or `limitMs` has passed since the
  // call began (false).
  bool ReadLineStartingWith(std::int32_t handle, std::span<char> buffer, std::string_view prefix,
                            std::uint32_t limitMs);

  // Drops what the port brings until nothing has come for `quietMs`, or for
  // `limitMs` in all: what is still on its way from an earlier exchange.
  void Drain(std::int32_t handle, std::uint32_t quietMs, std::uint32_t limitMs);

  // Writes the text, then CR LF, and starts a new exchange.
  void SendLine(std::int32_t handle, std::string_view text);

  // The OS's reason for the last failed Open.
  std::string LastError() const { return backend_.LastError(); }

 private:
  void StartExchange();
  // `limitMs`, cut to what is left of the exchange's time.
  std::uint32_t WithinExchange(std::uint32_t limitMs);

  PortBackend& backend_;
  std::uint64_t exchangeStartMs_ = 0;
  std::size_t exchangeBytes_ = 0;
  std::uint32_t exchangeLimitMs_ = 0;  // the longest limit of a read in it
  bool exchangeStarted_ = false;
};

// The text of a line that ReadLine stored: up to its zero byte, or the whole
// buffer when the line filled it.
std::string_view LineText(std::span<const char> buffer);

}  // namespace zorvik
