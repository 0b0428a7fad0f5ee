// The operating system's side of a serial port, one implementation per
// platform (port_backend_posix.cpp, port_backend_win32.cpp), chosen by CMake.
//
// SerialLink builds the line and block framing on these few calls; tests and
// fuzzers substitute a scripted backend with its own clock, so that time
// limits pass without waiting on a wall clock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zorvik {

class PortBackend {
 public:
  virtual ~PortBackend() = default;

  // Opens and configures the device for raw 8-bit use at `baud`. Returns a
  // handle of 0 or more, or -1 when the device can't be opened (LastError()
  // then tells why in the OS's own words).
  virtual std::int32_t OpenPort(const std::string& device, std::int32_t baud,
                                std::int32_t parity) = 0;
  virtual void ClosePort(std::int32_t handle) = 0;

  // Stores at most `maxLen` bytes that are waiting, waiting at most `waitMs`
  // for the first one. Returns how many were stored; 0 when none came or the
  // read failed. A backend may give up sooner than `waitMs` (Windows polls
  // about 2 ms a call), so callers loop to their own limit; but a call that
  // gets nothing still waits or sleeps, so that a dead device (a pulled
  // cable) never makes the caller spin.
  virtual std::size_t ReadSome(std::int32_t handle, std::uint8_t* buffer, std::size_t maxLen,
                               std::uint32_t waitMs) = 0;

  // Writes all bytes, or as many as the device takes; failures are not
  // reported, as the dialogue has no use for them.
  virtual void Write(std::int32_t handle, const std::uint8_t* data, std::size_t length) = 0;

  // A monotonic millisecond clock for the read limits.
  virtual std::uint64_t NowMs() = 0;

  // The OS's text for the last failed OpenPort, without the device's name
  // (the caller names it), the same form on every platform.
  virtual std::string LastError() const = 0;
};

// The backend of this platform; one per process.
PortBackend& SystemPortBackend();

// The device name under which a listed port is opened: "COM3" becomes "COM3:"
// on Windows; on POSIX the list holds full paths, used as they are.
std::string PortDeviceName(const std::string& listedName);

}  // namespace zorvik
