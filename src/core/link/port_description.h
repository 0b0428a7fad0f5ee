// What a serial port is, in words that tell one port from another: the USB
// ids, the maker and product, the serial number and the stable name, where
// the system knows them. Only read from the system, never from the port: no
// byte goes to a device to describe it.
#pragma once

#include <string>
#include <string_view>

namespace zorvik {

// What the system says about one port; any field may be empty.
struct PortFacts {
  std::string vendorId;   // USB, four hex digits in lower case
  std::string productId;  // USB, four hex digits in lower case
  std::string manufacturer;
  std::string product;
  std::string serial;
  std::string friendlyName;  // the system's own name for the device (Windows)
  std::string driver;        // the driver of a port that is no USB device (Linux)
  std::string stableName;    // a name that outlives replugging (/dev/serial/by-id/...)
};

// One line: the known facts joined by ", ", e.g. "USB 0403:6001, FTDI,
// FT232R USB UART, serial A50285BI, /dev/serial/by-id/usb-FTDI_...". Empty
// when nothing is known. Control characters become spaces, so that a
// description never breaks a line or a tab-separated column.
std::string FormatPortFacts(const PortFacts& facts);

// The facts of a listed port, from sysfs on Linux and from the device
// manager's records on Windows. Empty where the system knows nothing (a
// pseudo-terminal).
PortFacts ReadPortFacts(const std::string& port);

// The USB ids and serial number in a Windows device's hardware id
// ("USB\VID_0403&PID_6001&REV_0600", "FTDIBUS\COMPORT&VID_0403&PID_6001")
// and instance id ("USB\VID_0403&PID_6001\A50285BI"). The last part of a
// USB instance id is a serial number only when it holds no "&": Windows
// makes up such ids for devices that have none.
void ParseWindowsDeviceIds(std::string_view hardwareId, std::string_view instanceId,
                           PortFacts& facts);

}  // namespace zorvik
