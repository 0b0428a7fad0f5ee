#include "phone/port_probe.h"

#include "link/port.h"
#include "link/serial_link.h"
#include "phone/exchange.h"
#include "phone/line_speed.h"
#include "phone/wire.h"

namespace zorvik {
namespace {

// A reply line longer than this is no "OK" anyway; the rest is read as the next line.
constexpr std::size_t kProbeLine = 64;
// No echo is awaited: a phone that has echoing turned off answers too.
constexpr CommandRule kProbeRule{{}, {}, BeforeEcho::kNoEcho, ErrorLine::kPassedOver, {}};
constexpr ReplyLimits kProbeLimits{kProbeLimitMs, kProbeLine, kProbeLimitMs, kProbeLine,
                                   kProbeLimitMs};

}  // namespace

Outcome ProbeForPhone(PortBackend& backend, const std::string& port, const std::string& baudText,
                      LineWatcher* watcher) {
  Result<Port> opened = Port::Open(backend, PortDeviceName(port), BaudFromText(baudText));
  if (!opened) return Outcome::PortNotOpened(opened.error().reason);
  SerialLink link(*opened, nullptr, watcher);
  return Heard(
      link, OutcomeOf(Step::kProbe, Exchange(link, kAttentionCommand, kProbeRule, kProbeLimits)));
}

}  // namespace zorvik
