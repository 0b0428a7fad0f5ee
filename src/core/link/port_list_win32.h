// The Windows port probe, over the Win32CommApi table so that a test can
// answer for the devices.
#pragma once

#include <string>
#include <vector>

#include "link/port_backend_win32.h"

namespace zorvik {

// COM1 to COM16 in ascending order, each opened as "COMn:" for reading and
// writing without sharing and closed at once, never configured; the ones
// that opened, without the colon. A port held by another program is left out.
std::vector<std::string> ProbeComPorts(const Win32CommApi& api);

// The same tries; the ports that denied access, as one that another program
// holds does.
std::vector<std::string> HeldComPorts(const Win32CommApi& api);

}  // namespace zorvik
