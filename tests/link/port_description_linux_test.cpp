// Port descriptions from a sysfs tree laid out as the kernel lays out its
// own: a terminal's class entry links to its device, and the USB device with
// its ids and strings sits some levels above it.
#include "link/port_description_linux.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "temp_dir.h"

namespace zorvik {
namespace {

namespace fs = std::filesystem;

constexpr const char* kUsbBus = "sys/devices/pci0000:00/0000:00:14.0/usb1";

class SysfsTree : public ::testing::Test {
 protected:
  SysfsTree() {
    tree_.sysRoot = Path("sys");
    tree_.byIdDir = Path("dev/serial/by-id");
    fs::create_directories(tree_.byIdDir);

    // An FTDI adapter: ttyUSB0 under its interface, under the device.
    const std::string ftdi = std::string(kUsbBus) + "/1-2";
    Attributes(ftdi, {{"idVendor", "0403\n"},
                      {"idProduct", "6001\n"},
                      {"manufacturer", "FTDI\n"},
                      {"product", "FT232R USB UART\n"},
                      {"serial", "A50285BI\n"}});
    Terminal("ttyUSB0", ftdi + "/1-2:1.0/ttyUSB0");
    fs::create_symlink("../../ttyUSB0",
                       Path("dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0"));

    // A phone on the ACM driver, which names the interface as the device;
    // it has no serial number, and its product string is hostile.
    const std::string phone = std::string(kUsbBus) + "/1-3";
    Attributes(phone, {{"idVendor", "1d6b\n"}, {"idProduct", "0104\n"}, {"product", "Ph\tone\n"}});
    Terminal("ttyACM0", phone + "/1-3:1.0");

    // A built-in port: no USB device above it, only a driver.
    Terminal("ttyS0", "sys/devices/pnp0/00:04");
    fs::create_directories(Path("sys/bus/pnp/drivers/serial"));
    fs::create_symlink("../../../bus/pnp/drivers/serial", Path("sys/devices/pnp0/00:04/driver"));

    // A device whose class link leads out of the tree, to a folder that has
    // USB ids of its own.
    Attributes("outside/usb", {{"idVendor", "dead\n"}, {"idProduct", "beef\n"}});
    fs::create_directories(Path("sys/class/tty/ttyS9"));
    fs::create_symlink(Path("outside/usb"), Path("sys/class/tty/ttyS9/device"));
    Device("ttyS9");

    // USB ids in the folder that holds the tree must not be found either.
    Attributes("", {{"idVendor", "0bad\n"}, {"idProduct", "0bad\n"}});
    Terminal("ttyS1", "sys/devices/platform/serial8250");

    Device("pts-like");  // a terminal sysfs knows nothing of
  }

  std::string Path(const std::string& relative) const { return dir_.File(relative); }

  void Attributes(const std::string& folder,
                  std::initializer_list<std::pair<const char*, const char*>> files) {
    fs::create_directories(Path(folder));
    for (const auto& [name, text] : files) std::ofstream(fs::path(Path(folder)) / name) << text;
  }

  // The device node in dev/ and its class entry, linked as the kernel does
  // (relative, through the folders above).
  void Terminal(const std::string& name, const std::string& deviceFolder) {
    fs::create_directories(Path(deviceFolder));
    fs::create_directories(Path("sys/class/tty/" + name));
    fs::create_symlink(fs::relative(Path(deviceFolder), Path("sys/class/tty/" + name)),
                       Path("sys/class/tty/" + name + "/device"));
    Device(name);
  }

  void Device(const std::string& name) {
    fs::create_directories(Path("dev"));
    std::ofstream(Path("dev/" + name)) << "";
  }

  std::string Describe(const std::string& device) const {
    return FormatPortFacts(ReadSysfsFacts(device, tree_));
  }

  zorvik::testing::TempDir dir_;
  DeviceTree tree_;
};

TEST_F(SysfsTree, DescribesEachKindOfPort) {
  const std::string byId = Path("dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0");
  struct Row {
    std::string device;
    std::string description;
  };
  const Row rows[] = {
      {Path("dev/ttyUSB0"), "USB 0403:6001, FTDI, FT232R USB UART, serial A50285BI, " + byId},
      // The stable link, given as the port, leads to the same device.
      {byId, "USB 0403:6001, FTDI, FT232R USB UART, serial A50285BI, " + byId},
      {Path("dev/ttyACM0"), "USB 1d6b:0104, Ph one"},
      {Path("dev/ttyS0"), "driver serial"},
      {Path("dev/ttyS1"), ""},
      {Path("dev/ttyS9"), ""},
      {Path("dev/pts-like"), ""},
      {Path("dev/no-such-device"), ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.device);
    EXPECT_EQ(Describe(row.device), row.description);
  }
}

TEST_F(SysfsTree, AMissingTreeDescribesNothingButTheStableName) {
  tree_.sysRoot = Path("no-sys");
  EXPECT_EQ(Describe(Path("dev/ttyUSB0")),
            Path("dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0"));
  tree_.byIdDir = Path("no-by-id");
  EXPECT_EQ(Describe(Path("dev/ttyUSB0")), "");
}

}  // namespace
}  // namespace zorvik
