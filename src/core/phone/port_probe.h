// Whether a phone answers on a port: the bare "AT" goes out, and "OK" must
// come back within a second. Nothing else is sent, so a port with some other
// device on it sees one harmless line at most.
#pragma once

#include <cstdint>
#include <string>

#include "link/port_backend.h"
#include "link/serial_link.h"
#include "phone/outcome.h"

namespace zorvik {

inline constexpr std::uint32_t kProbeLimitMs = 1000;

// Opens `port` (a listed name) at the speed in `baudText` (the default
// speed when it is no number, as for a capture), sends "AT" and waits for an
// "OK" line for at most kProbeLimitMs in all; whatever else comes is passed
// over. kDone when the "OK" came; kPortNotOpened with the system's reason;
// otherwise no phone answered (kNoOk). The port is given back on every path.
// `watcher`, when given, hears the line sent and every line that came.
Outcome ProbeForPhone(PortBackend& backend, const std::string& port, const std::string& baudText,
                      LineWatcher* watcher = nullptr);

}  // namespace zorvik
