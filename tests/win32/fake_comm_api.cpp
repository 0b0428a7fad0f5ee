/*
 * Plain functions with the signatures of the Win32 serial calls stand in for the system behind a
 * table of function pointers. Such pointers carry no object, so the functions reach the one live
 * FakeComm through g_fake, which its constructor sets and its destructor clears; the table must
 * not be called outside that lifetime. Calls append their text to the log, the tick query
 * excepted, and take their results from the fake's fields. Time is simulated: the tick moves on
 * only in sleeps and in reads that find no input.
 */
#include "fake_comm_api.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace zorvik::testing {
namespace {

FakeComm* g_fake = nullptr;

std::string Hex(unsigned long value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%lX", value);
  return text;
}

std::string H(HANDLE h) { return HandleText(reinterpret_cast<std::intptr_t>(h)); }

void Log(std::string call) { g_fake->calls.push_back(std::move(call)); }

HANDLE WINAPI FakeCreateFile(LPCSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                             DWORD disposition, DWORD flags, HANDLE templ) {
  Log("CreateFileA(" + std::string(name) + ", " + Hex(access) + ", " + std::to_string(share) +
      ", " + (security ? "security" : "null") + ", " + std::to_string(disposition) + ", " +
      Hex(flags) + ", " + (templ ? "template" : "null") + ")");
  // Busy is looked up first, so a name in both sets fails with access denied, and a busy name need
  // not be listed in devices.
  if (g_fake->busy.count(name) != 0) {
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  if (g_fake->devices.count(name) == 0) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  // Only a successful open uses up a value: the first gives 0x40, a refused one nothing, the next
  // 0x44.
  const std::intptr_t value = g_fake->firstHandle;
  g_fake->firstHandle += 4;
  return reinterpret_cast<HANDLE>(value);
}

BOOL WINAPI FakeCloseHandle(HANDLE h) {
  Log("CloseHandle(" + H(h) + ")");
  return TRUE;
}

DWORD WINAPI FakeGetFileType(HANDLE h) {
  Log("GetFileType(" + H(h) + ")");
  return g_fake->fileType;
}

BOOL WINAPI FakeSetCommMask(HANDLE h, DWORD mask) {
  Log("SetCommMask(" + H(h) + ", " + Hex(mask) + ")");
  return TRUE;
}

BOOL WINAPI FakeGetCommState(HANDLE h, LPDCB dcb) {
  // The length is logged as the caller set it, before the whole structure is overwritten below.
  Log("GetCommState(" + H(h) + ", DCBlength " + std::to_string(dcb->DCBlength) + ")");
  if (g_fake->commStateFails) {
    SetLastError(ERROR_INVALID_FUNCTION);
    return FALSE;
  }
  *dcb = g_fake->appliedDcbs.empty() ? g_fake->driverDcb : g_fake->appliedDcbs.back();
  return TRUE;
}

BOOL WINAPI FakeSetCommState(HANDLE h, LPDCB dcb) {
  Log("SetCommState(" + H(h) + ")");
  // A refused speed is logged but not stored, so the next FakeGetCommState still reports the
  // earlier settings.
  if (g_fake->refusedBauds.count(dcb->BaudRate) != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  g_fake->appliedDcbs.push_back(*dcb);
  return TRUE;
}

BOOL WINAPI FakeGetCommTimeouts(HANDLE h, LPCOMMTIMEOUTS timeouts) {
  Log("GetCommTimeouts(" + H(h) + ")");
  *timeouts = g_fake->driverTimeouts;
  return TRUE;
}

BOOL WINAPI FakeSetCommTimeouts(HANDLE h, LPCOMMTIMEOUTS timeouts) {
  Log("SetCommTimeouts(" + H(h) + ")");
  g_fake->appliedTimeouts.push_back(*timeouts);
  return TRUE;
}

BOOL WINAPI FakeSetupComm(HANDLE h, DWORD in, DWORD out) {
  Log("SetupComm(" + H(h) + ", " + Hex(in) + ", " + Hex(out) + ")");
  return TRUE;
}

BOOL WINAPI FakePurgeComm(HANDLE h, DWORD flags) {
  Log("PurgeComm(" + H(h) + ", " + Hex(flags) + ")");
  return TRUE;
}

BOOL WINAPI FakeEscapeCommFunction(HANDLE h, DWORD function) {
  const char* name = function == SETDTR ? "SETDTR" : function == SETRTS ? "SETRTS" : "other";
  Log("EscapeCommFunction(" + H(h) + ", " + name + ")");
  return TRUE;
}

BOOL WINAPI FakeReadFile(HANDLE h, LPVOID buffer, DWORD wanted, LPDWORD got, LPOVERLAPPED ov) {
  Log("ReadFile(" + H(h) + ", " + std::to_string(wanted) + (ov ? ", overlapped" : "") + ")");
  *got = 0;
  // Failure comes before the input is touched, so waiting bytes stay for a later read.
  if (g_fake->failReads) {
    SetLastError(ERROR_GEN_FAILURE);
    return FALSE;
  }
  if (g_fake->input.empty()) {
    ++g_fake->tick;  // the port's 1 ms read time-out
    return TRUE;
  }
  // With four bytes waiting and three wanted, three are handed over and one stays for the next
  // read.
  const DWORD n = std::min<DWORD>(wanted, static_cast<DWORD>(g_fake->input.size()));
  std::memcpy(buffer, g_fake->input.data(), n);
  g_fake->input.erase(0, n);
  *got = n;
  return TRUE;
}

BOOL WINAPI FakeWriteFile(HANDLE h, LPCVOID data, DWORD length, LPDWORD written, LPOVERLAPPED ov) {
  // A short write still succeeds: with writeChunk 4 and a length of 10, the log shows 10 while
  // written gains 4 bytes.
  const DWORD n = std::min(length, g_fake->writeChunk);
  const std::string bytes(static_cast<const char*>(data), n);
  Log("WriteFile(" + H(h) + ", " + std::to_string(length) + (ov ? ", overlapped" : "") + ")");
  g_fake->written += bytes;
  *written = n;
  return TRUE;
}

DWORD WINAPI FakeSleepEx(DWORD ms, BOOL alertable) {
  Log("SleepEx(" + std::to_string(ms) + ", " + (alertable ? "TRUE" : "FALSE") + ")");
  g_fake->tick += ms;
  // Runs after the tick has moved, so the callback sees the new time and can queue input for the
  // next read.
  if (g_fake->onSleep) g_fake->onSleep();
  return 0;
}

DWORD WINAPI FakeGetTickCount() { return g_fake->tick; }

UINT WINAPI FakeTimeBeginPeriod(UINT ms) {
  Log("timeBeginPeriod(" + std::to_string(ms) + ")");
  return 0;
}

UINT WINAPI FakeTimeEndPeriod(UINT ms) {
  Log("timeEndPeriod(" + std::to_string(ms) + ")");
  return 0;
}

}  // namespace

// The pointers are matched by position, so their order must follow that of Win32CommApi.
FakeComm::FakeComm()
    : api{&FakeCreateFile,   &FakeCloseHandle,  &FakeGetFileType,        &FakeSetCommMask,
          &FakeGetCommState, &FakeSetCommState, &FakeGetCommTimeouts,    &FakeSetCommTimeouts,
          &FakeSetupComm,    &FakePurgeComm,    &FakeEscapeCommFunction, &FakeReadFile,
          &FakeWriteFile,    &FakeSleepEx,      &FakeGetTickCount,       &FakeTimeBeginPeriod,
          &FakeTimeEndPeriod} {
  // Throwing before the assignment leaves the first fake installed; the destructor does not run
  // for an object whose constructor threw, so g_fake is not cleared either.
  if (g_fake != nullptr) throw std::logic_error("one FakeComm at a time");
  g_fake = this;
  driverDcb.DCBlength = sizeof(DCB);
}

FakeComm::~FakeComm() { g_fake = nullptr; }

std::string HandleText(std::intptr_t value) { return Hex(static_cast<unsigned long>(value)); }

}  // namespace zorvik::testing
