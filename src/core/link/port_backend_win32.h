// The Windows serial backend, and the few Win32 calls it makes.
//
// The backend reaches the system only through a Win32CommApi table, so that a
// test can put recorders in place of the real calls and prove the exact
// sequence of arguments without a serial port. The system's table holds the
// real functions themselves: there is no wrapper code of ours to go wrong.
#pragma once

#include <windows.h>

#include <cstdint>
#include <map>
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

// A PortId is a HANDLE's value; kernel handles fit in 31 bits. Anything
// else, INVALID_HANDLE_VALUE among them, is -1.
PortId PortHandleOf(HANDLE handle);
HANDLE Win32HandleOf(PortId portHandle);

class Win32PortBackend final : public PortBackend {
 public:
  explicit Win32PortBackend(const Win32CommApi& api) : api_(api) {}

  // CreateFileA, then the fixed line set-up. Only a character device whose
  // comm state can be read is a port, and the speed must read back as set;
  // the other set-up calls are not examined, as a device that opens is used
  // with what it accepted. The DCB and time-outs found are kept for Close.
  Result<PortId> OpenPort(const std::string& device, std::int32_t baud) override;
  // The DCB and time-outs found at open put back, DTR then RTS raised, the
  // handle closed.
  void ClosePort(PortId port) override;
  // Hands out what an earlier read brought; else reads what is waiting, up
  // to a block, in one ReadFile. When none came it sleeps 1 ms and gives
  // nothing, well before `waitMs`: the caller's loop polls again until its
  // limit.
  std::span<const std::uint8_t> ReadSome(PortId port, std::size_t maxLen,
                                         std::uint32_t waitMs) override;
  void Write(PortId port, std::span<const std::uint8_t> bytes) override;
  // GetTickCount, widened: each step is the unsigned 32-bit difference from
  // the previous reading, so the 49.7-day wrap of the tick does no harm.
  std::uint64_t NowMs() override;

 private:
  struct PortState {
    DCB foundDcb{};
    COMMTIMEOUTS foundTimeouts{};
    // Bytes read and not handed out yet.
    std::vector<std::uint8_t> ahead;
    std::size_t aheadAt = 0;
  };

  Error Refuse(HANDLE handle, std::string reason);

  Win32CommApi api_;
  // Only ports in this table are ever closed.
  std::map<PortId, PortState> ports_;
  bool clockStarted_ = false;
  DWORD lastTick_ = 0;
  std::uint64_t clockMs_ = 0;
};

}  // namespace zorvik
