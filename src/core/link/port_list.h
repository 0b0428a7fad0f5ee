// The serial ports that can be opened now, as a window's port list shows them.
#pragma once

#include <string>
#include <vector>

namespace zorvik {

// POSIX: the /dev/ttyACM*, /dev/ttyUSB*, /dev/rfcomm* and /dev/ttyS* devices
// that open, as full paths in natural order, plus `storedPort` when it is an
// absolute path to a device that opens and isn't listed yet (a by-id link, a
// pseudo-terminal). Windows: COM1 to COM16 that open, without the colon.
std::vector<std::string> ListPorts(const std::string& storedPort);

// The ports of that scan that are there but held by another program, so
// that a caller can say why they are missing from the list. POSIX: locked or
// busy devices; Windows: COM1 to COM16 that deny access.
std::vector<std::string> ListHeldPorts();

// A port that is there but that this user may not open, and the system's
// reason.
struct PortWithoutAccess {
  std::string name;
  std::string reason;
};

// The ports of the scan, and `storedPort` as ListPorts takes it, that are
// there but refuse this user (POSIX: a device of a group the user is not
// in), so that a caller can name them rather than hide them. Windows: none,
// since a COM port that denies access is held by another program.
std::vector<PortWithoutAccess> ListPortsWithoutAccess(const std::string& storedPort);

// "ttyUSB2" < "ttyUSB10": digit runs compare by value.
bool NaturalLess(const std::string& a, const std::string& b);

}  // namespace zorvik
