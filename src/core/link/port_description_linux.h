// The Linux side of the port descriptions: what sysfs and the udev links in
// /dev/serial/by-id say about a terminal device. Both places are given, so
// that a test can lay out a tree of its own.
#pragma once

#include <string>

#include "link/port_description.h"

namespace zorvik {

struct DeviceTree {
  std::string sysRoot = "/sys";
  std::string byIdDir = "/dev/serial/by-id";
};

// `device` is a path to the terminal (a by-id link is followed). Its sysfs
// entry is <sysRoot>/class/tty/<name>/device; the USB facts come from the
// nearest folder above it that has idVendor, never from outside sysRoot.
PortFacts ReadSysfsFacts(const std::string& device, const DeviceTree& tree);

}  // namespace zorvik
