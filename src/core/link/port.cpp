/*
 * Reads, writes and closing reach the backend only while open_ is set; a move hands that flag
 * over, so the id is released once.
 */
#include "link/port.h"

#include <utility>

namespace zorvik {

Result<Port> Port::Open(PortBackend& backend, const std::string& device, std::int32_t baud) {
  Result<PortId> opened = backend.OpenPort(device, baud);
  if (!opened) return opened.error();
  return Port(backend, *opened, baud);
}

Port::Port(Port&& other) noexcept
    : backend_(other.backend_),
      id_(other.id_),
      baud_(other.baud_),
      open_(std::exchange(other.open_, false)) {}

Port& Port::operator=(Port&& other) noexcept {
  if (this != &other) {
    // The port held so far goes back first, as the next lines overwrite the id that releases it.
    Close();
    backend_ = other.backend_;
    id_ = other.id_;
    baud_ = other.baud_;
    open_ = std::exchange(other.open_, false);
  }
  return *this;
}

void Port::Close() {
  if (!std::exchange(open_, false)) return;
  backend_->ClosePort(id_);
}

std::span<const std::uint8_t> Port::ReadSome(std::size_t maxLen, std::uint32_t waitMs) {
  // Returns without waiting out waitMs, so a polling loop has to check IsOpen() itself.
  if (!open_) return {};
  return backend_->ReadSome(id_, maxLen, waitMs);
}

void Port::Write(std::span<const std::uint8_t> bytes) {
  if (open_) backend_->Write(id_, bytes);
}

}  // namespace zorvik
