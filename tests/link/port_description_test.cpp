// Port descriptions as one line of text, and the USB facts in Windows'
// device ids.
#include "link/port_description.h"

#include <gtest/gtest.h>

namespace zorvik {
namespace {

TEST(FormatPortFacts, JoinsWhatIsKnownInAFixedOrder) {
  struct Row {
    const char* what;
    PortFacts facts;
    const char* line;
  };
  const Row rows[] = {
      {"nothing known", {}, ""},
      {"a USB adapter with everything",
       {"0403", "6001", "FTDI", "FT232R USB UART", "A50285BI", "", "",
        "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0"},
       "USB 0403:6001, FTDI, FT232R USB UART, serial A50285BI, "
       "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0"},
      {"a phone with no serial number",
       {"2e8a", "000a", "", "Pico", "", "", "", ""},
       "USB 2e8a:000a, Pico"},
      {"a built-in port", {"", "", "", "", "", "", "serial", ""}, "driver serial"},
      {"Windows",
       {"067b", "2303", "", "", "", "Prolific USB-to-Serial Comm Port (COM3)", "", ""},
       "USB 067b:2303, Prolific USB-to-Serial Comm Port (COM3)"},
      // A device's strings come from its own memory: nothing in them may
      // break the line or its tab-separated column.
      {"control characters",
       {"", "", "Evil\tMaker\n", "  Line\r\nBreak ", "", "", "", ""},
       "Evil Maker, Line  Break"},
      {"only blanks", {"", "", " \t ", "", "\n", "", "", ""}, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(FormatPortFacts(row.facts), row.line);
  }
}

TEST(FormatPortFacts, CutsAnEndlessName) {
  PortFacts facts;
  facts.product = std::string(10000, 'x');
  EXPECT_EQ(FormatPortFacts(facts), std::string(128, 'x'));
}

TEST(ParseWindowsDeviceIds, FindsIdsAndARealSerialNumber) {
  struct Row {
    const char* hardwareId;
    const char* instanceId;
    const char* vendor;
    const char* product;
    const char* serial;
  };
  const Row rows[] = {
      {"USB\\VID_0403&PID_6001&REV_0600", "USB\\VID_0403&PID_6001\\A50285BI", "0403", "6001",
       "A50285BI"},
      // FTDI's own bus names the ids after a prefix of its own.
      {"FTDIBUS\\COMPORT&VID_0403&PID_6015", "FTDIBUS\\VID_0403+PID_6015+DN0ABCDEA\\0000", "0403",
       "6015", ""},
      // A device without a serial number: Windows makes an id with "&" up.
      {"USB\\VID_067B&PID_2303&REV_0300", "USB\\VID_067B&PID_2303\\5&2A3B6C1&0&2", "067b", "2303",
       ""},
      {"usb\\vid_2e8a&pid_000a", "USB\\VID_2E8A&PID_000A&MI_00\\6&1F2&0&0000", "2e8a", "000a", ""},
      // A built-in port: no USB facts, and its instance id is no serial number.
      {"ACPI\\PNP0501", "ACPI\\PNP0501\\1", "", "", ""},
      {"USB\\VID_04", "", "", "", ""},
      {"USB\\VID_XYZW&PID_12", "", "", "", ""},
      {"", "", "", "", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.hardwareId);
    PortFacts facts;
    ParseWindowsDeviceIds(row.hardwareId, row.instanceId, facts);
    EXPECT_EQ(facts.vendorId, row.vendor);
    EXPECT_EQ(facts.productId, row.product);
    EXPECT_EQ(facts.serial, row.serial);
  }
}

}  // namespace
}  // namespace zorvik
