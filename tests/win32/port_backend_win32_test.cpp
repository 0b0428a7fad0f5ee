// The Windows serial backend, call by call, against recorders of the Win32
// calls: what it asks of the driver is the whole of its behaviour.
#include "link/port_backend_win32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>

#include "fake_comm_api.h"
#include "link/port.h"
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
  // The reason of a failed open, or "opened".
  std::string OpenFailure(const std::string& device, std::int32_t baud = 115200) {
    const Result<PortId> port = backend.OpenPort(device, baud);
    return port ? "opened" : port.error().reason;
  }
  FakeComm fake;
  Win32PortBackend backend{fake.api};
};

TEST_F(Win32Backend, OpenOfAMissingPortMakesNoConfigurationCall) {
  EXPECT_EQ(OpenFailure("COM9:"), Win32ErrorText(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(fake.calls, (Calls{"CreateFileA(COM9:, 0xC0000000, 0, null, 3, 0x80, null)"}));
}

TEST_F(Win32Backend, OpenOfAPortHeldElsewhereFailsWithTheSystemsReason) {
  fake.busy = {"COM3:"};
  const std::string reason = OpenFailure("COM3:");
  EXPECT_EQ(fake.calls.size(), 1u);
  EXPECT_EQ(reason, Win32ErrorText(ERROR_ACCESS_DENIED));
  EXPECT_FALSE(reason.empty());
}

TEST_F(Win32Backend, OpenConfiguresTheLineInItsFixedOrder) {
  const Result<PortId> port = backend.OpenPort("COM3:", 115200);
  ASSERT_TRUE(port);
  EXPECT_EQ(*port, kHandle);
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
    const std::string reason = OpenFailure("COM3:");
    const std::string handle = testing::HandleText(next);
    next += 4;
    EXPECT_EQ(fake.calls,
              (Calls{"CreateFileA(COM3:, 0xC0000000, 0, null, 3, 0x80, null)",
                     "GetFileType(" + handle + ")",
                     "GetCommState(" + handle + ", DCBlength " + std::to_string(sizeof(DCB)) + ")",
                     "CloseHandle(" + handle + ")"}));
    EXPECT_EQ(reason, NotASerialPort(c.reason));
  }
}

TEST_F(Win32Backend, ASpeedThePortDoesNotTakeFailsTheOpen) {
  fake.refusedBauds = {1215752191};
  EXPECT_EQ(OpenFailure("COM3:", 1215752191), SpeedNotTaken(1215752191));
  EXPECT_EQ(fake.calls.back(), "CloseHandle(0x40)");
  EXPECT_TRUE(fake.appliedDcbs.empty());
  // The same driver takes a speed it knows.
  const Result<PortId> port = backend.OpenPort("COM3:", 115200);
  ASSERT_TRUE(port);
  EXPECT_EQ(*port, 0x44);
}

// 8 data bits, no parity, one stop bit, whatever parity the driver had.
TEST_F(Win32Backend, OpenSetsTheLineFieldsAndKeepsEveryOtherFieldOfTheDriver) {
  for (const std::int32_t baud : {115200, 57600, 9600, 921600}) {
    fake.appliedDcbs.clear();
    ASSERT_TRUE(backend.OpenPort("COM3:", baud));
    ASSERT_EQ(fake.appliedDcbs.size(), 2u);

    DCB expected = fake.driverDcb;
    expected.BaudRate = static_cast<DWORD>(baud);
    expected.ByteSize = 8;
    expected.Parity = NOPARITY;
    expected.StopBits = ONESTOPBIT;
    expected.fBinary = 1;
    expected.fParity = 0;
    expected.fDtrControl = DTR_CONTROL_HANDSHAKE;
    expected.fRtsControl = RTS_CONTROL_HANDSHAKE;
    for (const DCB& applied : fake.appliedDcbs) {
      EXPECT_EQ(applied.BaudRate, static_cast<DWORD>(baud));
      EXPECT_EQ(applied.Parity, NOPARITY);
      EXPECT_EQ(applied.fParity, 0u);
      EXPECT_EQ(applied.fDtrControl, DWORD{DTR_CONTROL_HANDSHAKE});
      EXPECT_EQ(applied.fRtsControl, DWORD{RTS_CONTROL_HANDSHAKE});
      // Output flow control, XON/XOFF and the special characters as reported.
      EXPECT_EQ(applied.fOutxCtsFlow, fake.driverDcb.fOutxCtsFlow);
      EXPECT_EQ(applied.fOutX, fake.driverDcb.fOutX);
      EXPECT_EQ(applied.XonChar, fake.driverDcb.XonChar);
      EXPECT_EQ(applied.XoffLim, fake.driverDcb.XoffLim);
      EXPECT_EQ(std::memcmp(&applied, &expected, sizeof(DCB)), 0) << "baud " << baud;
    }
  }
}

TEST_F(Win32Backend, OpenSetsAllFiveTimeouts) {
  ASSERT_TRUE(backend.OpenPort("COM3:", 115200));
  ASSERT_EQ(fake.appliedTimeouts.size(), 1u);
  const COMMTIMEOUTS& t = fake.appliedTimeouts[0];
  EXPECT_EQ(t.ReadIntervalTimeout, 10u);
  EXPECT_EQ(t.ReadTotalTimeoutMultiplier, 0u);
  EXPECT_EQ(t.ReadTotalTimeoutConstant, 1u);
  EXPECT_EQ(t.WriteTotalTimeoutMultiplier, 0u);
  EXPECT_EQ(t.WriteTotalTimeoutConstant, 0u);
}

// The driver's own DCB and time-outs go back before the lines are raised
// and the handle closed, so that the next program finds the port as it was.
TEST_F(Win32Backend, ClosePutsTheDriversSettingsBackThenRaisesDtrAndRts) {
  const Result<PortId> port = backend.OpenPort("COM3:", 115200);
  ASSERT_TRUE(port);
  fake.calls.clear();
  backend.ClosePort(*port);
  EXPECT_EQ(
      fake.calls,
      (Calls{"SetCommState(0x40)", "SetCommTimeouts(0x40)", "EscapeCommFunction(0x40, SETDTR)",
             "EscapeCommFunction(0x40, SETRTS)", "CloseHandle(0x40)", "timeEndPeriod(1)"}));
  EXPECT_EQ(std::memcmp(&fake.appliedDcbs.back(), &fake.driverDcb, sizeof(DCB)), 0);
  const COMMTIMEOUTS& back = fake.appliedTimeouts.back();
  EXPECT_EQ(back.ReadIntervalTimeout, 111u);
  EXPECT_EQ(back.ReadTotalTimeoutMultiplier, 222u);
  EXPECT_EQ(back.ReadTotalTimeoutConstant, 333u);
  EXPECT_EQ(back.WriteTotalTimeoutMultiplier, 444u);
  EXPECT_EQ(back.WriteTotalTimeoutConstant, 555u);

  // Once only, and never for a port it did not open.
  fake.calls.clear();
  backend.ClosePort(*port);
  backend.ClosePort(-1);
  backend.ClosePort(0x48);
  EXPECT_TRUE(fake.calls.empty());
}

TEST_F(Win32Backend, APortGivesItselfBackOnce) {
  {
    Result<Port> port = Port::Open(backend, "COM3:", 115200);
    ASSERT_TRUE(port);
    Port moved = std::move(*port);
    fake.calls.clear();
  }
  EXPECT_EQ(std::count(fake.calls.begin(), fake.calls.end(), "CloseHandle(0x40)"), 1);
}

// What is waiting comes in one ReadFile of a block, and is handed out from
// there as the caller asks for it, a byte at a time for a line.
TEST_F(Win32Backend, ReadSomeReadsABlockAndHandsItOutOrSleepsOneMillisecond) {
  ASSERT_TRUE(backend.OpenPort("COM3:", 115200));
  fake.calls.clear();
  fake.input = "ABC";
  std::span<const std::uint8_t> got = backend.ReadSome(kHandle, 1, 500);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], 'A');
  EXPECT_EQ(fake.calls, (Calls{"ReadFile(0x40, 4096)"}));
  EXPECT_EQ(fake.input, "");
  fake.calls.clear();
  got = backend.ReadSome(kHandle, 8, 500);
  EXPECT_EQ(std::string(got.begin(), got.end()), "BC");
  EXPECT_TRUE(fake.calls.empty());

  EXPECT_TRUE(backend.ReadSome(kHandle, 8, 500).empty());
  EXPECT_EQ(fake.calls, (Calls{"ReadFile(0x40, 4096)", "SleepEx(1, FALSE)"}));

  fake.failReads = true;
  fake.calls.clear();
  EXPECT_TRUE(backend.ReadSome(kHandle, 8, 500).empty());
  EXPECT_EQ(fake.calls, (Calls{"ReadFile(0x40, 4096)", "SleepEx(1, FALSE)"}));
}

// Bytes read ahead belong to the port that brought them.
TEST_F(Win32Backend, BytesReadAheadAreDroppedWithTheirPort) {
  const Result<PortId> first = backend.OpenPort("COM3:", 115200);
  ASSERT_TRUE(first);
  fake.input = "OLD";
  ASSERT_EQ(backend.ReadSome(*first, 1, 0).size(), 1u);
  backend.ClosePort(*first);
  const Result<PortId> second = backend.OpenPort("COM3:", 115200);
  ASSERT_TRUE(second);
  fake.input = "N";
  const std::span<const std::uint8_t> got = backend.ReadSome(*second, 1, 0);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], 'N');
}

TEST_F(Win32Backend, WriteGoesOnUntilTheDriverHasTakenEveryByte) {
  fake.writeChunk = 3;
  Result<Port> port = Port::Open(backend, "COM3:", 115200);
  ASSERT_TRUE(port);
  SerialLink link(*port);
  link.SendLine("AT+FSCD=\"/\"");
  EXPECT_EQ(fake.written, "AT+FSCD=\"/\"\r\n");

  fake.written.clear();
  link.SendLine("");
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
  Result<Port> port = Port::Open(backend, "COM3:", 115200);
  ASSERT_TRUE(port);
  SerialLink link(*port);

  const DWORD before = fake.tick;
  EXPECT_FALSE(link.ReadLine(16, 200).ok());
  EXPECT_GE(fake.tick - before, 200u);
  EXPECT_LE(fake.tick - before, 203u);

  fake.input = "ATZ\r\n\r\nOK\r\n";
  LineRead line = link.ReadLine(16, 200);
  ASSERT_TRUE(line.ok());
  EXPECT_EQ(line.text, "ATZ");
  line = link.ReadLine(16, 200);
  ASSERT_TRUE(line.ok());
  EXPECT_EQ(line.text, "OK");
}

// A stop asked for from another thread is seen within a poll or two.
TEST_F(Win32Backend, AStopEndsTheLinksWaitWithinAFewPolls) {
  Result<Port> port = Port::Open(backend, "COM3:", 115200);
  ASSERT_TRUE(port);
  std::atomic<bool> stop{false};
  SerialLink link(*port, &stop);
  const DWORD before = fake.tick;
  fake.onSleep = [&] {
    if (fake.tick - before >= 300) stop = true;
  };
  EXPECT_EQ(link.ReadLine(16, 5000).status, ReadStatus::kStopped);
  EXPECT_LE(fake.tick - before, 305u);
}

TEST_F(Win32Backend, ALimitOfZeroMakesOneReadAttempt) {
  Result<Port> port = Port::Open(backend, "COM3:", 115200);
  ASSERT_TRUE(port);
  SerialLink link(*port);
  fake.calls.clear();
  EXPECT_FALSE(link.ReadBlock(1, 0).ok());
  EXPECT_EQ(fake.calls, (Calls{"ReadFile(0x40, 4096)", "SleepEx(1, FALSE)"}));

  fake.input = "x";
  const BlockRead read = link.ReadBlock(1, 0);
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(read.bytes[0], 'x');
}

// The real calls: a port that the system doesn't have.
TEST(Win32SystemBackend, OpenOfAMissingPortGivesTheSystemsReason) {
  const Result<PortId> port = SystemPortBackend().OpenPort("COM99:", 115200);
  ASSERT_FALSE(port);
  EXPECT_FALSE(port.error().reason.empty());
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
