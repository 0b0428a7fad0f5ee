/*
 * Plays a queue of timed pieces to the reader and moves a fake clock instead of sleeping. Writes
 * are recorded and release the held bytes into the same queue, and the callbacks let a test feed
 * more as the dialogue goes on.
 */
#include "scripted_backend.h"

#include <algorithm>
#include <utility>

namespace zorvik::testing {

void ScriptedBackend::Feed(std::string_view bytes, std::uint64_t atMs) {
  if (bytes.empty()) return;
  // Behind all pieces due no later, so pieces of one time keep their order;
  // never in front of the partly read front piece.
  auto at = std::upper_bound(pieces_.begin(), pieces_.end(), atMs,
                             [](std::uint64_t t, const Piece& p) { return t < p.atMs; });
  // frontRead_ counts into the front piece, so a piece put before it would be read from the wrong
  // offset.
  if (at == pieces_.begin() && !pieces_.empty() && frontRead_ > 0) ++at;
  pieces_.insert(at, Piece{atMs, std::string(bytes)});
}

std::size_t ScriptedBackend::PendingBytes() const {
  std::size_t total = 0;
  for (const auto& piece : pieces_) total += piece.bytes.size();
  // Only the front piece can be partly read: pieces of 4 and 6 bytes with 3 read leave 7.
  return total - frontRead_;
}

Result<PortId> ScriptedBackend::OpenPort(const std::string& device, std::int32_t baud) {
  ++openCalls;
  openedDevice = device;
  openedBaud = baud;
  if (failOpen) return OpenFailure(openError);
  isOpen = true;
  return handle;
}

void ScriptedBackend::ClosePort(PortId /*handle*/) {
  ++closeCalls;
  isOpen = false;
}

std::span<const std::uint8_t> ScriptedBackend::ReadSome(PortId /*handle*/, std::size_t maxLen,
                                                        std::uint32_t waitMs) {
  ++readCalls;
  asked.push_back(maxLen);
  out_.clear();
  // At clock 0 with a piece due at 500, a wait of 100 returns nothing and leaves the clock at 100;
  // a wait of 500 reaches the piece.
  if (maxLen == 0 || pieces_.empty() || pieces_.front().atMs > now + waitMs) {
    now += waitMs;
    if (onRead) onRead(now);
    return {};
  }
  // The larger of the two, so an overdue piece doesn't turn the clock back.
  now = std::max(now, pieces_.front().atMs);
  while (out_.size() < maxLen && !pieces_.empty() && pieces_.front().atMs <= now) {
    const std::string& bytes = pieces_.front().bytes;
    const std::size_t take = std::min(maxLen - out_.size(), bytes.size() - frontRead_);
    out_.insert(out_.end(), bytes.begin() + static_cast<std::ptrdiff_t>(frontRead_),
                bytes.begin() + static_cast<std::ptrdiff_t>(frontRead_ + take));
    frontRead_ += take;
    if (frontRead_ == bytes.size()) {
      pieces_.erase(pieces_.begin());
      frontRead_ = 0;
    }
  }
  if (onRead) onRead(now);
  // A view of out_, good until the next read clears it.
  return out_;
}

void ScriptedBackend::Write(PortId /*handle*/, std::span<const std::uint8_t> data) {
  const std::string_view bytes(reinterpret_cast<const char*>(data.data()), data.size());
  written.append(bytes);
  if (!held_.empty()) {
    // Queued before onWrite runs, so held bytes precede a reply the callback feeds for the same
    // time.
    Feed(held_, now);
    held_.clear();
  }
  if (onWrite) onWrite(bytes);
}

Port OpenScriptedPort(ScriptedBackend& backend, std::int32_t baud) {
  Result<Port> port = Port::Open(backend, "/dev/ttyFAKE", baud);
  return std::move(*port);
}

}  // namespace zorvik::testing
