#include "sys/interrupt_win32.h"

#include <array>
#include <atomic>

#include "sys/interrupt.h"

namespace zorvik {
namespace win32 {
namespace {

struct PortSlot {
  std::atomic<HANDLE> port{nullptr};
  DCB found{};
  COMMTIMEOUTS foundTimeouts{};
};
std::array<PortSlot, 4> gPorts;

// As the port's own close puts it back, but the handle stays: the system
// closes it as the process ends.
void PutPortsBack() {
  for (PortSlot& slot : gPorts) {
    const HANDLE port = slot.port.load();
    if (port == nullptr) continue;
    SetCommState(port, &slot.found);
    SetCommTimeouts(port, &slot.foundTimeouts);
    EscapeCommFunction(port, SETDTR);
    EscapeCommFunction(port, SETRTS);
  }
}

// The last of the program's handlers: Ctrl-C and Ctrl-Break end it with the
// status a console gives a program ended so; a closing console is left to
// the system, which ends the program as this returns.
BOOL WINAPI OnConsoleEvent(DWORD event) {
  PutPortsBack();
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) ExitProcess(STATUS_CONTROL_C_EXIT);
  return FALSE;
}

}  // namespace

void WatchPort(HANDLE port, const DCB& found, const COMMTIMEOUTS& foundTimeouts) {
  for (PortSlot& slot : gPorts) {
    if (slot.port.load() != nullptr) continue;
    slot.found = found;
    slot.foundTimeouts = foundTimeouts;
    slot.port.store(port);
    return;
  }
}

void ForgetPort(HANDLE port) {
  for (PortSlot& slot : gPorts) {
    if (slot.port.load() == port) slot.port.store(nullptr);
  }
}

}  // namespace win32

// Installed first, so that it is the last of the program's handlers to be
// asked: a capture's own handler, and the series' note, come before it.
void CleanUpOnInterrupt() { SetConsoleCtrlHandler(win32::OnConsoleEvent, TRUE); }

}  // namespace zorvik
