// The ports a window lists on Windows: whatever of COM1 to COM16 opens now.
#include "link/port_list_win32.h"

#include "link/port_backend.h"
#include "link/port_list.h"

namespace zorvik {
namespace {

enum class OpenState { kFree, kHeld, kUnusable };

// COM1 to COM16 in ascending order, each tried once: those in `wanted`.
std::vector<std::string> TryComPorts(const Win32CommApi& api, OpenState wanted) {
  constexpr int kLastPort = 16;
  std::vector<std::string> ports;
  for (int n = 1; n <= kLastPort; ++n) {
    std::string name = "COM" + std::to_string(n);
    const std::string device = PortDeviceName(name);
    HANDLE handle = api.createFile(device.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    OpenState state = OpenState::kUnusable;
    if (handle == INVALID_HANDLE_VALUE) {
      if (GetLastError() == ERROR_ACCESS_DENIED) state = OpenState::kHeld;
    } else {
      if (PortHandleOf(handle) >= 0) state = OpenState::kFree;
      api.closeHandle(handle);
    }
    if (state == wanted) ports.push_back(std::move(name));
  }
  return ports;
}

}  // namespace

std::vector<std::string> ProbeComPorts(const Win32CommApi& api) {
  return TryComPorts(api, OpenState::kFree);
}

std::vector<std::string> HeldComPorts(const Win32CommApi& api) {
  return TryComPorts(api, OpenState::kHeld);
}

std::vector<std::string> ListHeldPorts() { return HeldComPorts(SystemCommApi()); }

// A COM port that denies access is held: ListHeldPorts has it.
std::vector<PortWithoutAccess> ListPortsWithoutAccess(const std::string& /*storedPort*/) {
  return {};
}

// The stored port plays no part: a name outside COM1 to COM16 can't be
// listed, and one inside is listed when it opens.
std::vector<std::string> ListPorts(const std::string& /*storedPort*/) {
  return ProbeComPorts(SystemCommApi());
}

}  // namespace zorvik
