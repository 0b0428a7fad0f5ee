// SerialLink: command lines out, reply lines and exact byte counts in, each
// read bounded by its own time limit in milliseconds.
//
// The link keeps no state of its own: every call is given the port handle,
// which the owner keeps (-1 when no port is open). Reads never touch a byte
// of the caller's buffer outside the span they are given.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "link/port_backend.h"

namespace zorvik {

inline constexpr std::int32_t kNoPort = -1;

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

  // Writes the text, then CR LF.
  void SendLine(std::int32_t handle, std::string_view text);

  // The OS's reason for the last failed Open.
  std::string LastError() const { return backend_.LastError(); }

private:
  PortBackend& backend_;
};

// The text of a line that ReadLine stored: up to its zero byte, or the whole
// buffer when the line filled it.
std::string_view LineText(std::span<const char> buffer);

}  // namespace zorvik
