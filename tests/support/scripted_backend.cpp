#include "scripted_backend.h"

#include <algorithm>
#include <cstring>

namespace zorvik::testing {

void ScriptedBackend::Feed(std::string_view bytes, std::uint64_t atMs) {
  if (bytes.empty()) return;
  // Behind all pieces due no later, so pieces of one time keep their order;
  // never in front of the partly read front piece.
  auto at = std::upper_bound(pieces_.begin(), pieces_.end(), atMs,
                             [](std::uint64_t t, const Piece& p) { return t < p.atMs; });
  if (at == pieces_.begin() && !pieces_.empty() && frontRead_ > 0) ++at;
  pieces_.insert(at, Piece{atMs, std::string(bytes)});
}

std::size_t ScriptedBackend::PendingBytes() const {
  std::size_t total = 0;
  for (const auto& piece : pieces_) total += piece.bytes.size();
  return total - frontRead_;
}

std::int32_t ScriptedBackend::OpenPort(const std::string& device, std::int32_t baud,
                                       std::int32_t parity) {
  ++openCalls;
  openedDevice = device;
  openedBaud = baud;
  openedParity = parity;
  if (failOpen) return -1;
  isOpen = true;
  return handle;
}

void ScriptedBackend::ClosePort(std::int32_t /*handle*/) {
  ++closeCalls;
  isOpen = false;
}

std::size_t ScriptedBackend::ReadSome(std::int32_t /*handle*/, std::uint8_t* buffer,
                                      std::size_t maxLen, std::uint32_t waitMs) {
  ++readCalls;
  asked.push_back(maxLen);
  if (maxLen == 0 || pieces_.empty() || pieces_.front().atMs > now + waitMs) {
    now += waitMs;
    return 0;
  }
  now = std::max(now, pieces_.front().atMs);
  std::size_t stored = 0;
  while (stored < maxLen && !pieces_.empty() && pieces_.front().atMs <= now) {
    const std::string& bytes = pieces_.front().bytes;
    const std::size_t take = std::min(maxLen - stored, bytes.size() - frontRead_);
    std::memcpy(buffer + stored, bytes.data() + frontRead_, take);
    stored += take;
    frontRead_ += take;
    if (frontRead_ == bytes.size()) {
      pieces_.erase(pieces_.begin());
      frontRead_ = 0;
    }
  }
  return stored;
}

void ScriptedBackend::Write(std::int32_t /*handle*/, const std::uint8_t* data, std::size_t length) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), length);
  written.append(bytes);
  if (!held_.empty()) {
    Feed(held_, now);
    held_.clear();
  }
  if (onWrite) onWrite(bytes);
}

}  // namespace zorvik::testing
