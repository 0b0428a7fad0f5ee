// The Windows port probe: COM1 to COM16 tried in order, as "COMn:" (from
// COM10 on in the device namespace, where alone they open), never
// configured, each one that opened closed at once and listed bare.
#include "link/port_list_win32.h"

#include <gtest/gtest.h>

#include "fake_comm_api.h"
#include "link/port_list.h"

namespace zorvik {
namespace {

using testing::Calls;
using testing::FakeComm;

std::string OpenCall(int n) {
  const std::string device =
      n < 10 ? "COM" + std::to_string(n) + ":" : "\\\\.\\COM" + std::to_string(n);
  return "CreateFileA(" + device + ", 0xC0000000, 0, null, 3, 0x80, null)";
}

TEST(Win32PortList, ListsThePortsThatOpenInOrderWithoutTheColon) {
  FakeComm fake;
  fake.devices = {"\\\\.\\COM16", "COM2:", "\\\\.\\COM10", "COM10:", "COM5", "COM17:", "COM2"};
  fake.busy = {"COM5:"};  // held by another program

  EXPECT_EQ(ProbeComPorts(fake.api), (std::vector<std::string>{"COM2", "COM10", "COM16"}));

  Calls expected;
  std::intptr_t handle = fake.firstHandle - 4 * 3;  // the three that opened
  for (int n = 1; n <= 16; ++n) {
    expected.push_back(OpenCall(n));
    if (n == 2 || n == 10 || n == 16) {
      expected.push_back("CloseHandle(" + testing::HandleText(handle) + ")");
      handle += 4;
    }
  }
  EXPECT_EQ(fake.calls, expected);
}

TEST(Win32PortList, HeldPortsAreThoseThatDenyAccess) {
  FakeComm fake;
  fake.devices = {"COM2:", "COM5:", "\\\\.\\COM12"};
  fake.busy = {"COM5:", "\\\\.\\COM12"};
  EXPECT_EQ(HeldComPorts(fake.api), (std::vector<std::string>{"COM5", "COM12"}));
}

TEST(Win32PortList, NoPortGivesAnEmptyList) {
  FakeComm fake;
  EXPECT_TRUE(ProbeComPorts(fake.api).empty());
  EXPECT_EQ(fake.calls.size(), 16u);
}

// On the real system: a stored name plays no part in the list, and whatever
// is listed is a bare COMn name.
TEST(Win32PortList, TheSystemsListHoldsOnlyBareComNames) {
  const std::vector<std::string> withStored = ListPorts("COM99");
  for (const std::string& port : withStored) {
    EXPECT_TRUE(port.starts_with("COM")) << port;
    EXPECT_EQ(port.find(':'), std::string::npos) << port;
    EXPECT_NE(port, "COM99");
  }
}

}  // namespace
}  // namespace zorvik
