// The operating system's side of a serial port, one implementation per
// platform (port_backend_posix.cpp, port_backend_win32.cpp), chosen by CMake.
//
// Port (link/port.h) owns what OpenPort gives and SerialLink builds the line
// and block framing on these few calls; tests and fuzzers substitute a
// scripted backend with its own clock, so that time limits pass without
// waiting on a wall clock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "sys/error.h"

namespace zorvik {

// What a backend knows an open port by: a file descriptor, a HANDLE's value.
using PortId = std::int32_t;

class PortBackend {
 public:
  virtual ~PortBackend() = default;

  // Opens and configures the device for raw 8-bit use at `baud`, no parity,
  // one stop bit. On failure the error's reason is the OS's own text,
  // without the device's name (the caller names it), the same form on
  // every platform.
  virtual Result<PortId> OpenPort(const std::string& device, std::int32_t baud) = 0;
  // Puts the port's own settings back as OpenPort found them and releases
  // it. Only for what OpenPort gave, once.
  virtual void ClosePort(PortId port) = 0;

  // Hands out at most `maxLen` bytes that are waiting, waiting at most
  // `waitMs` for the first one: a view into the backend's own buffer, good
  // until the next call. Empty when none came or the read failed. A backend
  // may give up sooner than `waitMs` (Windows polls about 2 ms a call), so
  // callers loop to their own limit; but a call that gets nothing still
  // waits or sleeps, so that a dead device (a pulled cable) never makes the
  // caller spin.
  virtual std::span<const std::uint8_t> ReadSome(PortId port, std::size_t maxLen,
                                                 std::uint32_t waitMs) = 0;

  // Writes all bytes, or as many as the device takes; failures are not
  // reported, as the dialogue has no use for them: the answer that does
  // not come tells.
  virtual void Write(PortId port, std::span<const std::uint8_t> bytes) = 0;

  // A monotonic millisecond clock for the read limits.
  virtual std::uint64_t NowMs() = 0;
};

// The reasons a backend gives for a device that opened but can't be used,
// each written once for both platforms (link/link_texts.cpp), in the
// language in use (text/language.h): the device is no serial port (the
// system's reason follows), the port kept another speed than asked, or
// another program holds it.
std::string NotASerialPort(std::string_view systemReason);
std::string SpeedNotTaken(std::int32_t baud);
std::string InUseByAnotherProgram();
// A handle the backend could not keep in a PortId (Windows).
std::string HandleOutOfRange();

// A failed open in the one shape of both backends: the reason alone.
inline Error OpenFailure(std::string reason) { return Error(ErrorKind::kSystem, reason, reason); }

// The backend of this platform; one per process.
PortBackend& SystemPortBackend();

// The device name under which a listed port is opened: "COM3" becomes "COM3:"
// on Windows; on POSIX the list holds full paths, used as they are.
std::string PortDeviceName(const std::string& listedName);

}  // namespace zorvik
