// A Win32CommApi whose calls are recorders: a pretend set of COM devices, a
// tick that moves only when the backend waits, and a log of every call with
// its arguments, in order.
//
//   FakeComm fake;                  // installs itself; one at a time
//   fake.devices = {"COM3:"};
//   fake.input = "OK\r\n";
//   Win32PortBackend backend(fake.api);
//   ... EXPECT_EQ(fake.calls, (Calls{"CreateFileA(COM3:, ...)", ...}));
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "link/port_backend_win32.h"

namespace zorvik::testing {

using Calls = std::vector<std::string>;

struct FakeComm {
  FakeComm();
  ~FakeComm();
  FakeComm(const FakeComm&) = delete;
  FakeComm& operator=(const FakeComm&) = delete;

  Win32CommApi api;

  // Names that CreateFileA opens; `busy` ones fail as held by another program.
  std::set<std::string> devices;
  std::set<std::string> busy;
  // The handle that the n-th successful open gives: firstHandle + 4 n.
  std::intptr_t firstHandle = 0x40;

  // What GetFileType reports of every handle; with commStateFails no
  // GetCommState succeeds (the handle is no serial port).
  DWORD fileType = FILE_TYPE_CHAR;
  bool commStateFails = false;
  // Speeds that SetCommState refuses: the driver then keeps what it had.
  std::set<DWORD> refusedBauds;

  // What GetCommState and GetCommTimeouts report before any set; then
  // GetCommState reports the last DCB applied.
  DCB driverDcb{};
  COMMTIMEOUTS driverTimeouts{};
  // Every DCB and COMMTIMEOUTS that was applied.
  std::vector<DCB> appliedDcbs;
  std::vector<COMMTIMEOUTS> appliedTimeouts;

  // Bytes the line delivers, as many as a ReadFile asks for; `failReads`
  // makes every ReadFile fail. A read that finds nothing costs the 1 ms
  // time-out.
  std::string input;
  bool failReads = false;
  // WriteFile takes at most this many bytes a call.
  DWORD writeChunk = 0xFFFFFFFF;
  std::string written;

  DWORD tick = 1000;
  Calls calls;
  // Called after each SleepEx, once the tick has moved on.
  std::function<void()> onSleep;
};

// The handle a FakeComm gives for its n-th open (from 0), as the log shows it.
std::string HandleText(std::intptr_t value);

}  // namespace zorvik::testing
