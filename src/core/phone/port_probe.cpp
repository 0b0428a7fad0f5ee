#include "phone/port_probe.h"

#include <array>

#include "link/serial_link.h"
#include "phone/line_speed.h"
#include "phone/reply.h"
#include "phone/wire.h"

namespace zorvik {
namespace {

// A reply line longer than this is no "OK" anyway; the rest is read as the next line.
constexpr std::size_t kProbeLine = 64;

class ClosedAtEnd {
 public:
  ClosedAtEnd(SerialLink& link, std::int32_t handle) : link_(link), handle_(handle) {}
  ~ClosedAtEnd() { link_.Close(handle_); }
  ClosedAtEnd(const ClosedAtEnd&) = delete;
  ClosedAtEnd& operator=(const ClosedAtEnd&) = delete;

 private:
  SerialLink& link_;
  std::int32_t handle_;
};

}  // namespace

ProbeResult ProbeForPhone(PortBackend& backend, const std::string& port,
                          const std::string& baudText) {
  SerialLink link(backend);
  const std::string device = PortDeviceName(port);
  const std::int32_t handle = link.Open(device.c_str(), BaudFromText(baudText), 0);
  if (handle < 0) return {ProbeOutcome::kNotOpened, link.LastError()};
  const ClosedAtEnd closed(link, handle);

  // The second counts from before the write, which a stuck device may hold up.
  const std::uint64_t start = backend.NowMs();
  link.SendLine(handle, kAttentionCommand);
  std::array<char, kProbeLine> line{};
  for (;;) {
    const std::uint64_t elapsed = backend.NowMs() - start;
    if (elapsed >= kProbeLimitMs) break;
    const auto left = static_cast<std::uint32_t>(kProbeLimitMs - elapsed);
    if (!link.ReadLine(handle, line, left)) break;
    if (IsOkLine(LineText(line))) return {ProbeOutcome::kAnswered, {}};
  }
  return {ProbeOutcome::kSilent, {}};
}

}  // namespace zorvik
