// Whether a phone answers on a port: the bare "AT" goes out, and "OK" must
// come back within a second. Nothing else is sent, so a port with some other
// device on it sees one harmless line at most.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "link/port_backend.h"

namespace zorvik {

inline constexpr std::uint32_t kProbeLimitMs = 1000;

enum class ProbeOutcome {
  kAnswered,   // an "OK" came in time
  kSilent,     // the port opened, but no "OK" came in time
  kNotOpened,  // the port could not be opened (held by another program, gone)
};

struct ProbeResult {
  ProbeOutcome outcome = ProbeOutcome::kSilent;
  std::string openError;  // the OS's reason, for kNotOpened
};

// Opens `port` (a listed name) at the speed in `baudText` (the default
// speed when it is no number, as for a capture), sends "AT" and waits for an "OK"
// line for at most kProbeLimitMs in all; whatever else comes is passed over.
// The port is closed again on every path, which puts its settings back.
ProbeResult ProbeForPhone(PortBackend& backend, const std::string& port,
                          const std::string& baudText);

}  // namespace zorvik
