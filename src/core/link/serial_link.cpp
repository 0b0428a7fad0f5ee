// Line and block framing on top of a PortBackend.
//
// Every read measures its limit on the backend's clock from the start of the
// call and hands the time still left to ReadSome, which does the waiting; a
// limit of 0 therefore makes exactly one read attempt. Nothing carries over
// between calls except the bytes still queued in the port and what the
// exchange has used of its budget.
#include "link/serial_link.h"

#include <algorithm>
#include <array>
#include <string>

namespace zorvik {
namespace {

constexpr char kCr = '\r';
constexpr char kLf = '\n';

// Time left of `limitMs` since `startMs`, as the next wait.
std::uint32_t Remaining(PortBackend& backend, std::uint64_t startMs, std::uint32_t limitMs) {
  const std::uint64_t elapsed = backend.NowMs() - startMs;
  return elapsed >= limitMs ? 0 : static_cast<std::uint32_t>(limitMs - elapsed);
}

bool LimitPassed(PortBackend& backend, std::uint64_t startMs, std::uint32_t limitMs) {
  return backend.NowMs() - startMs >= limitMs;
}

}  // namespace

std::int32_t SerialLink::Open(const char* portName, std::int32_t baud, std::int32_t parity) {
  StartExchange();
  return backend_.OpenPort(portName == nullptr ? std::string() : std::string(portName), baud,
                           parity);
}

void SerialLink::StartExchange() {
  exchangeStartMs_ = backend_.NowMs();
  exchangeBytes_ = 0;
  exchangeLimitMs_ = 0;
  exchangeStarted_ = true;
}

std::uint32_t SerialLink::WithinExchange(std::uint32_t limitMs) {
  // A port opened elsewhere: the exchange begins with its first read.
  if (!exchangeStarted_) StartExchange();
  // The longest limit of the exchange counts: a caller that hands on what is
  // left of its own wait asks for less and less.
  exchangeLimitMs_ = std::max(exchangeLimitMs_, limitMs);
  const std::uint64_t budget = std::uint64_t{exchangeLimitMs_} * kExchangeLimits;
  const std::uint64_t used = backend_.NowMs() - exchangeStartMs_;
  const std::uint64_t left = used >= budget ? 0 : budget - used;
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(limitMs, left));
}

void SerialLink::Close(std::int32_t handle) {
  if (handle < 0) return;
  backend_.ClosePort(handle);
}

bool SerialLink::ReadBlock(std::int32_t handle, std::span<std::uint8_t> buffer,
                           std::uint32_t limitMs) {
  if (buffer.empty()) return true;
  limitMs = WithinExchange(limitMs);
  const std::uint64_t start = backend_.NowMs();
  std::size_t stored = 0;
  for (;;) {
    if (exchangeBytes_ >= kExchangeBytes) return false;
    // Ask for exactly what is missing, so that bytes behind the block stay
    // queued; never more than the exchange may still read.
    const std::size_t missing = std::min(buffer.size() - stored, kExchangeBytes - exchangeBytes_);
    const std::size_t got = std::min(backend_.ReadSome(handle, buffer.data() + stored, missing,
                                                       Remaining(backend_, start, limitMs)),
                                     missing);
    stored += got;
    exchangeBytes_ += got;
    if (stored == buffer.size()) return true;
    if (LimitPassed(backend_, start, limitMs)) return false;
  }
}

bool SerialLink::ReadLine(std::int32_t handle, std::span<char> buffer, std::uint32_t limitMs) {
  std::fill(buffer.begin(), buffer.end(), '\0');
  if (buffer.empty()) return true;
  limitMs = WithinExchange(limitMs);
  const std::uint64_t start = backend_.NowMs();
  std::size_t count = 0;
  for (;;) {
    // One byte at a time: whatever follows the line end belongs to the next read.
    std::uint8_t byte = 0;
    if (exchangeBytes_ >= kExchangeBytes) return false;
    if (backend_.ReadSome(handle, &byte, 1, Remaining(backend_, start, limitMs)) == 1) {
      ++exchangeBytes_;
      const char c = static_cast<char>(byte);
      // A LF opening a line is the tail of a CR LF whose CR ended the previous
      // read at maxLen; any other lone CR or LF is kept as text.
      if (!(c == kLf && count == 0)) {
        buffer[count++] = c;
        if (count >= 2 && buffer[count - 2] == kCr && buffer[count - 1] == kLf) {
          buffer[count - 2] = '\0';  // the LF stays behind the text's end
          count -= 2;
          if (count > 0) return true;
          buffer[1] = '\0';  // an empty line: start over, leaving nothing behind
        } else if (count == buffer.size()) {
          return true;
        }
      }
    }
    if (LimitPassed(backend_, start, limitMs)) return false;
  }
}

bool SerialLink::ReadLineStartingWith(std::int32_t handle, std::span<char> buffer,
                                      std::string_view prefix, std::uint32_t limitMs) {
  const std::uint64_t start = backend_.NowMs();
  for (;;) {
    if (!ReadLine(handle, buffer, Remaining(backend_, start, limitMs))) return false;
    if (LineText(buffer).starts_with(prefix)) return true;
    if (LimitPassed(backend_, start, limitMs)) return false;
  }
}

void SerialLink::Drain(std::int32_t handle, std::uint32_t quietMs, std::uint32_t limitMs) {
  std::array<std::uint8_t, 4096> dropped{};
  const std::uint64_t start = backend_.NowMs();
  std::uint64_t lastByte = start;
  for (;;) {
    const std::uint64_t now = backend_.NowMs();
    if (now - start >= limitMs || now - lastByte >= quietMs) break;
    const std::uint64_t wait = std::min(quietMs - (now - lastByte), limitMs - (now - start));
    if (backend_.ReadSome(handle, dropped.data(), dropped.size(),
                          static_cast<std::uint32_t>(wait)) > 0) {
      lastByte = backend_.NowMs();
    }
  }
  StartExchange();
}

void SerialLink::SendLine(std::int32_t handle, std::string_view text) {
  std::string line;
  line.reserve(text.size() + 2);
  line.append(text);
  line.append("\r\n");
  backend_.Write(handle, reinterpret_cast<const std::uint8_t*>(line.data()), line.size());
  StartExchange();
}

std::string_view LineText(std::span<const char> buffer) {
  const auto end = std::find(buffer.begin(), buffer.end(), '\0');
  return {buffer.data(), static_cast<std::size_t>(end - buffer.begin())};
}

}  // namespace zorvik
