// The Windows serial backend, and the few Win32 calls it makes.
//
// The backend reaches the system only through a Win32CommApi table, so that a
// test can put recorders in place of the real calls and prove the exact
// sequence of arguments without a serial port. The system's table holds the
// real functions themselves: there is no wrapper code of ours to go wrong.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "link/port_backend.h"

namespace zorvik {

struct Win32CommApi {
  decltype(&::CreateFileA) createFile;
  decltype(&::CloseHandle) closeHandle;
  decltype(&::GetFileType) getFileType;
  decltype(&::SetCommMask) setCommMask;
  decltype(&::GetCommState) getCommState;
  decltype(&::SetCommState) setCommState;
  decltype(&::GetCommTimeouts) getCommTimeouts;
  decltype(&::SetCommTimeouts) setCommTimeouts;
  decltype(&::SetupComm) setupComm;
  decltype(&::PurgeComm) purgeComm;
  decltype(&::EscapeCommFunction) escapeCommFunction;
  decltype(&::ReadFile) readFile;
  decltype(&::WriteFile) writeFile;
  decltype(&::SleepEx) sleepEx;
  decltype(&::GetTickCount) getTickCount;
  // The 1 ms system timer while a port is open: without it Windows rounds the
  // port's 1 ms read time-out and the 1 ms sleep up to a 15.6 ms tick.
  UINT(WINAPI* timeBeginPeriod)(UINT);
  UINT(WINAPI* timeEndPeriod)(UINT);
};

// The real calls.
const Win32CommApi& SystemCommApi();

// A port handle is a HANDLE's value; kernel handles fit in 31 bits. Anything
// else, INVALID_HANDLE_VALUE among them, is -1.
std::int32_t PortHandleOf(HANDLE handle);
HANDLE Win32HandleOf(std::int32_t portHandle);

class Win32PortBackend final : public PortBackend {
 public:
  explicit Win32PortBackend(const Win32CommApi& api) : api_(api) {}

  // CreateFileA, then the fixed line set-up. Only a character device whose
  // comm state can be read is a port, and the speed must read back as set;
  // the other set-up calls are not examined, as a device that opens is used
  // with what it accepted.
  std::int32_t OpenPort(const std::string& device, std::int32_t baud, std::int32_t parity) override;
  // DTR, then RTS raised, then the handle closed; nothing for a negative handle.
  void ClosePort(std::int32_t handle) override;
  // Hands out what an earlier read brought; else reads what is waiting, up
  // to a block, in one ReadFile. When none came it sleeps 1 ms and returns
  // 0, well before `waitMs`: the caller's loop polls again until its limit.
  std::size_t ReadSome(std::int32_t handle, std::uint8_t* buffer, std::size_t maxLen,
                       std::uint32_t waitMs) override;
  void Write(std::int32_t handle, const std::uint8_t* data, std::size_t length) override;
  // GetTickCount, widened: each step is the unsigned 32-bit difference from
  // the previous reading, so the 49.7-day wrap of the tick does no harm.
  std::uint64_t NowMs() override;
  std::string LastError() const override { return lastError_; }

 private:
  Win32CommApi api_;
  std::int32_t Refuse(HANDLE handle, std::string reason);

  std::string lastError_;
  // Bytes read and not handed out yet, of the port `aheadPort_`.
  std::vector<std::uint8_t> ahead_;
  std::size_t aheadAt_ = 0;
  std::int32_t aheadPort_ = -1;
  int timerPeriods_ = 0;
  bool clockStarted_ = false;
  DWORD lastTick_ = 0;
  std::uint64_t clockMs_ = 0;
};

}  // namespace zorvik
