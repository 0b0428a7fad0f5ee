// An open serial port that gives itself back: the port's own settings are
// put back and the device released exactly once, when the Port is closed
// or destroyed, however the code that holds it ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "link/port_backend.h"
#include "sys/error.h"

namespace zorvik {

class Port {
 public:
  // Opens `device` (the name PortDeviceName gives a listed port) at `baud`,
  // or gives the system's reason why it can't be opened.
  static Result<Port> Open(PortBackend& backend, const std::string& device, std::int32_t baud);

  Port(Port&& other) noexcept;
  Port& operator=(Port&& other) noexcept;
  Port(const Port&) = delete;
  Port& operator=(const Port&) = delete;
  ~Port() { Close(); }

  // Puts the port's own settings back and releases it; nothing the second time.
  void Close();
  bool IsOpen() const { return open_; }

  std::int32_t Baud() const { return baud_; }

  // As PortBackend::ReadSome and Write, while the port is open; once it is
  // closed a read gives nothing at once and a write goes nowhere.
  std::span<const std::uint8_t> ReadSome(std::size_t maxLen, std::uint32_t waitMs);
  void Write(std::span<const std::uint8_t> bytes);
  std::uint64_t NowMs() const { return backend_->NowMs(); }

 private:
  Port(PortBackend& backend, PortId id, std::int32_t baud)
      : backend_(&backend), id_(id), baud_(baud), open_(true) {}

  PortBackend* backend_;
  PortId id_;
  std::int32_t baud_;
  bool open_;
};

}  // namespace zorvik
