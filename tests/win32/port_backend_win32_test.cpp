// The Windows serial backend, call by call, against recorders of the Win32
// calls: what it asks of the driver is the whole of its behaviour.
#include "link/port_backend_win32.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "fake_comm_api.h"
#include "link/serial_link.h"
#include "sys/error_text_win32.h"

namespace zorvik {
namespace {

using testing::Calls;
using testing::FakeComm;

constexpr std::int32_t kHandle = 0x40;

// The whole opening of a present port, in order.
const std::string kGetCommState =
    "GetCommState(0x40, DCBlength " + std::to_string(sizeof(DCB)) + ")";
const Calls kOpenCalls{
    "CreateFileA(COM3:, 0xC0000000, 0, null, 3, 0x80, null)",
    "GetFileType(0x40)",
    kGetCommState,
    "SetCommMask(0x40, 0x0)",
    "SetCommState(0x40)",
    "SetCommState(0x40)",
    kGetCommState,  // the speed read back
    "GetCommTimeouts(0x40)",
    "SetCommTimeouts(0x40)",
    "SetupComm(0x40, 0x40000, 0x40000)",
    "PurgeComm(0x40, 0xA)",
    "PurgeComm(0x40, 0x5)",
    "timeBeginPeriod(1)",
};

// A driver whose every DCB byte is a pattern, so that a field the backend
// should leave alone shows when it is touched.
DCB PatternedDcb() {
  DCB dcb;
  std::memset(&dcb, 0xA5, sizeof dcb);
  dcb.DCBlength = sizeof dcb;
  return dcb;
}

class Win32Backend : public ::testing::Test {
 protected:
  Win32Backend() {
    fake.devices = {"COM3:"};
    fake.driverDcb = PatternedDcb();
    fake.driverTimeouts = {111, 222, 333, 444, 555};
  }
  FakeComm fake;
  Win32PortBackend backend{fake.api};
};

TEST_F(Win32Backend, OpenOfAMissingPortMakesNoConfigurationCall) {
  EXPECT_EQ(backend.OpenPort("COM9:", 115200, 0), -1);
  EXPECT_EQ(fake.calls, (Calls{"CreateFileA(COM9:, 0xC0000000, 0, null, 3, 0x80, null)"}));
  EXPECT_EQ(backend.LastError(), Win32ErrorText(ERROR_FILE_NOT_FOUND));
}

TEST_F(Win32Backend, OpenOfAPortHeldElsewhereFailsWithTheSystemsReason) {
  fake.busy = {"COM3:"};
  EXPECT_EQ(backend.OpenPort("COM3:", 115200, 0), -1);
  EXPECT_EQ(fake.calls.size(), 1u);
  EXPECT_EQ(backend.LastError(), Win32ErrorText(ERROR_ACCESS_DENIED));
  EXPECT_FALSE(backend.LastError().empty());
}

TEST_F(Win32Backend, OpenConfiguresTheLineInItsFixedOrder) {
  EXPECT_EQ(backend.OpenPort("COM3:", 115200, 0), kHandle);
  EXPECT_EQ(fake.calls, kOpenCalls);
}

// Nothing is set on a handle that is no serial port, let alone written to it.
TEST_F(Win32Backend, WhatIsNoSerialPortIsRefusedUntouched) {
  struct Case {
    const char* name;
    DWORD fileType;
    bool commStateFails;
    std::string reason;
  } cases[] = {
      {"an ordinary file", FILE_TYPE_DISK, true, Win32ErrorText(ERROR_INVALID_FUNCTION)},
      {"a pipe", FILE_TYPE_PIPE, false, Win32ErrorText(ERROR_INVALID_FUNCTION)},
      {"a character device without a comm state", FILE_TYPE_CHAR, true,
       Win32ErrorText(ERROR_INVALID_FUNCTION)},
  };
  std::intptr_t next = fake.firstHandle;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake.calls.clear();
    fake.fileType = c.fileType;
    fake.commStateFails = c.commStateFails;
    EXPECT_EQ(backend.OpenPort("COM3:", 115200, 0), -1);
    const std::string handle = testing::HandleText(next);
    next += 4;
    EXPECT_EQ(fake.calls,
              (Calls{"CreateFileA(COM3:, 0xC0000000, 0, null, 3, 0x80, null)",
                     "GetFileType(" + handle + ")",
                     "GetCommState(" + handle + ", DCBlength " + std::to_string(sizeof(DCB)) + ")",
                     "CloseHandle(" + handle + ")"}));
    EXPECT_EQ(backend.LastError(), "not a serial port: " + c.reason);
  }
}

TEST_F(Win32Backend, ASpeedThePortDoesNotTakeFailsTheOpen) {
  fake.refusedBauds = {1215752191};
  EXPECT_EQ(backend.OpenPort("COM3:", 1215752191, 0), -1);
  EXPECT_EQ(backend.LastError(), "the port does not take 1215752191 bit/s");
  EXPECT_EQ(fake.calls.back(), "CloseHandle(0x40)");
  EXPECT_TRUE(fake.appliedDcbs.empty());
  // The same driver takes a speed it knows.
  EXPECT_EQ(backend.OpenPort("COM3:", 115200, 0), 0x44);
}

TEST_F(Win32Backend, OpenSetsTheLineFieldsAndKeepsEveryOtherFieldOfTheDriver) {
  struct Case {
    std::int32_t baud;
    std::int32_t parity;
    DWORD fParity;
  } cases[] = {{115200, 0, 0}, {57600, 2, 1}, {9600, 1, 1}, {921600, 4, 1}};
  for (const Case& c : cases) {
    fake.appliedDcbs.clear();
    ASSERT_GE(backend.OpenPort("COM3:", c.baud, c.parity), 0);
    ASSERT_EQ(fake.appliedDcbs.size(), 2u);

    DCB expected = fake.driverDcb;
    expected.BaudRate = static_cast<DWORD>(c.baud);
    expected.ByteSize = 8;
    expected.Parity = static_cast<BYTE>(c.parity);
    expected.StopBits = ONESTOPBIT;
    expected.fBinary = 1;
    expected.fParity = c.fParity != 0 ? 1 : 0;
    expected.fDtrControl = DTR_CONTROL_HANDSHAKE;
    expected.fRtsControl = RTS_CONTROL_HANDSHAKE;
    for (const DCB& applied : fake.appliedDcbs) {
      EXPECT_EQ(applied.BaudRate, static_cast<DWORD>(c.baud));
      EXPECT_EQ(applied.Parity, c.parity);
      EXPECT_EQ(applied.fParity, c.fParity) << "parity " << c.parity;
      EXPECT_EQ(applied.fDtrControl, DWORD{DTR_CONTROL_HANDSHAKE});
      EXPECT_EQ(applied.fRtsControl, DWORD{RTS_CONTROL_HANDSHAKE});
      // Output flow control, XON/XOFF and the special characters as reported.
      EXPECT_EQ(applied.fOutxCtsFlow, fake.driverDcb.fOutxCtsFlow);
      EXPECT_EQ(applied.fOutX, fake.driverDcb.fOutX);
      EXPECT_EQ(applied.XonChar, fake.driverDcb.XonChar);
      EXPECT_EQ(applied.XoffLim, fake.driverDcb.XoffLim);
      EXPECT_EQ(std::memcmp(&applied, &expected, sizeof(DCB)), 0) << "baud " << c.baud;
    }
  }
}

TEST_F(Win32Backend, OpenSetsAllFiveTimeouts) {
  ASSERT_GE(backend.OpenPort("COM3:", 115200, 0), 0);
  ASSERT_EQ(fake.appliedTimeouts.size(), 1u);
  const COMMTIMEOUTS& t = fake.appliedTimeouts[0];
  EXPECT_EQ(t.ReadIntervalTimeout, 10u);
  EXPECT_EQ(t.ReadTotalTimeoutMultiplier, 0u);
  EXPECT_EQ(t.ReadTotalTimeoutConstant, 1u);
  EXPECT_EQ(t.WriteTotalTimeoutMultiplier, 0u);
  EXPECT_EQ(t.WriteTotalTimeoutConstant, 0u);
}

TEST_F(Win32Backend, CloseRaisesDtrThenRtsThenClosesAndGivesTheTimerBack) {
  const std::int32_t handle = backend.OpenPort("COM3:", 115200, 0);
  fake.calls.clear();
  backend.ClosePort(handle);
  EXPECT_EQ(fake.calls,
            (Calls{"EscapeCommFunction(0x40, SETDTR)", "EscapeCommFunction(0x40, SETRTS)",
                   "CloseHandle(0x40)", "timeEndPeriod(1)"}));
}

TEST_F(Win32Backend, CloseOfANegativeHandleMakesNoCall) {
  backend.ClosePort(-1);
  backend.ClosePort(-7);
  SerialLink link(backend);
  link.Close(kNoPort);
  EXPECT_TRUE(fake.calls.empty());
}

// What is waiting comes in one ReadFile of a block, and is handed out from
// there as the caller asks for it, a byte at a time for a line.
TEST_F(Win32Backend, ReadSomeReadsABlockAndHandsItOutOrSleepsOneMillisecond) {
  std::array<std::uint8_t, 8> buffer{};
  fake.input = "ABC";
  EXPECT_EQ(backend.ReadSome(kHandle, buffer.data(), 1, 500), 1u);
  EXPECT_EQ(buffer[0], 'A');
  EXPECT_EQ(fake.calls, (Calls{"ReadFile(0x40, 4096)"}));
  EXPECT_EQ(fake.input, "");
  fake.calls.clear();
  EXPECT_EQ(backend.ReadSome(kHandle, buffer.data(), buffer.size(), 500), 2u);
  EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + 2), "BC");
  EXPECT_TRUE(fake.calls.empty());

  EXPECT_EQ(backend.ReadSome(kHandle, buffer.data(), buffer.size(), 500), 0u);
  EXPECT_EQ(fake.calls, (Calls{"ReadFile(0x40, 4096)", "SleepEx(1, FALSE)"}));

  fake.failReads = true;
  fake.calls.clear();
  EXPECT_EQ(backend.ReadSome(kHandle, buffer.data(), buffer.size(), 500), 0u);
  EXPECT_EQ(fake.calls, (Calls{"ReadFile(0x40, 4096)", "SleepEx(1, FALSE)"}));
}

// Bytes read ahead belong to the port that brought them.
TEST_F(Win32Backend, BytesReadAheadAreDroppedWithTheirPort) {
  const std::int32_t first = backend.OpenPort("COM3:", 115200, 0);
  fake.input = "OLD";
  std::array<std::uint8_t, 1> byte{};
  ASSERT_EQ(backend.ReadSome(first, byte.data(), 1, 0), 1u);
  backend.ClosePort(first);
  const std::int32_t second = backend.OpenPort("COM3:", 115200, 0);
  fake.input = "N";
  ASSERT_EQ(backend.ReadSome(second, byte.data(), 1, 0), 1u);
  EXPECT_EQ(byte[0], 'N');
}

TEST_F(Win32Backend, WriteGoesOnUntilTheDriverHasTakenEveryByte) {
  fake.writeChunk = 3;
  SerialLink link(backend);
  link.SendLine(kHandle, "AT+FSCD=\"/\"");
  EXPECT_EQ(fake.written, "AT+FSCD=\"/\"\r\n");

  fake.written.clear();
  link.SendLine(kHandle, "");
  EXPECT_EQ(fake.written, "\r\n");
}

TEST_F(Win32Backend, TheClockSurvivesTheWrapOfTheTick) {
  fake.tick = 0xFFFFFFF0u;
  const std::uint64_t start = backend.NowMs();
  fake.tick = 0x10;
  EXPECT_EQ(backend.NowMs() - start, 0x20u);
  fake.tick = 0x1010;
  EXPECT_EQ(backend.NowMs() - start, 0x1020u);
}

// The backend gives up a read after about 2 ms, long before the caller's
// limit; the link's own loop must carry the wait to that limit.
TEST_F(Win32Backend, TheLinkWaitsOutItsLimitOverShortPolls) {
  SerialLink link(backend);
  const std::int32_t handle = link.Open("COM3:", 115200, 0);
  std::array<char, 16> line{};

  const DWORD before = fake.tick;
  EXPECT_FALSE(link.ReadLine(handle, line, 200));
  EXPECT_GE(fake.tick - before, 200u);
  EXPECT_LE(fake.tick - before, 203u);

  fake.input = "ATZ\r\n\r\nOK\r\n";
  ASSERT_TRUE(link.ReadLine(handle, line, 200));
  EXPECT_EQ(LineText(line), "ATZ");
  ASSERT_TRUE(link.ReadLine(handle, line, 200));
  EXPECT_EQ(LineText(line), "OK");
}

TEST_F(Win32Backend, ALimitOfZeroMakesOneReadAttempt) {
  SerialLink link(backend);
  const std::int32_t handle = link.Open("COM3:", 115200, 0);
  std::array<std::uint8_t, 1> byte{};
  fake.calls.clear();
  EXPECT_FALSE(link.ReadBlock(handle, byte, 0));
  EXPECT_EQ(fake.calls, (Calls{"ReadFile(0x40, 4096)", "SleepEx(1, FALSE)"}));

  fake.input = "x";
  EXPECT_TRUE(link.ReadBlock(handle, byte, 0));
  EXPECT_EQ(byte[0], 'x');
}

// The real calls: a port that the system doesn't have.
TEST(Win32SystemBackend, OpenOfAMissingPortGivesMinusOneAndTheSystemsReason) {
  PortBackend& backend = SystemPortBackend();
  EXPECT_EQ(backend.OpenPort("COM99:", 115200, 0), -1);
  EXPECT_FALSE(backend.LastError().empty());
}

TEST(Win32PortNames, AListedPortOpensUnderItsNameWithAColon) {
  EXPECT_EQ(PortDeviceName("COM3"), "COM3:");
  EXPECT_EQ(PortDeviceName("COM9"), "COM9:");
  EXPECT_EQ(PortDeviceName("COM10"), "\\\\.\\COM10");
  EXPECT_EQ(PortDeviceName("COM16"), "\\\\.\\COM16");
  EXPECT_EQ(PortDeviceName("COMX1"), "COMX1:");
  // A number no integer holds, as a hand-edited setting may give it, is not an error here.
  EXPECT_EQ(PortDeviceName("COM99999999999999999999"), "\\\\.\\COM99999999999999999999");
}

TEST(Win32PortHandles, AHandleOutsideTheSigned32BitRangeIsNoPort) {
  EXPECT_EQ(PortHandleOf(INVALID_HANDLE_VALUE), -1);
  EXPECT_EQ(PortHandleOf(reinterpret_cast<HANDLE>(std::intptr_t{0x7FFFFFFC})), 0x7FFFFFFC);
  EXPECT_EQ(PortHandleOf(reinterpret_cast<HANDLE>(std::intptr_t{0x80000000})), -1);
  EXPECT_EQ(Win32HandleOf(0x1234), reinterpret_cast<HANDLE>(std::intptr_t{0x1234}));
}

}  // namespace
}  // namespace zorvik
