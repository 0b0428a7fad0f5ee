// The serial line through the Win32 communications calls, in the one fixed
// configuration the phone expects.
#include "link/port_backend_win32.h"

#include <timeapi.h>

#include <algorithm>
#include <charconv>
#include <limits>

#include "sys/error_text_win32.h"
#include "sys/interrupt_win32.h"

namespace zorvik {

namespace {

constexpr DWORD kQueueBytes = 0x40000;  // both driver queues
constexpr DWORD kReadAheadBytes = 4096;
constexpr UINT kTimerPeriodMs = 1;

// Every DCB field the line needs; the rest (output flow control by CTS and
// DSR, XON/XOFF, the special characters) stays as the driver reported it.
void SetLineFields(DCB& dcb, std::int32_t baud) {
  dcb.BaudRate = static_cast<DWORD>(baud);
  dcb.ByteSize = 8;
  dcb.Parity = NOPARITY;
  dcb.StopBits = ONESTOPBIT;
  dcb.fBinary = 1;
  dcb.fParity = 0;
  dcb.fDtrControl = DTR_CONTROL_HANDSHAKE;
  dcb.fRtsControl = RTS_CONTROL_HANDSHAKE;
}

// A one-byte read returns at once when a byte waits, after about 1 ms when
// none does; writes have no time limit.
void SetTimeouts(COMMTIMEOUTS& timeouts) {
  timeouts.ReadIntervalTimeout = 10;
  timeouts.ReadTotalTimeoutMultiplier = 0;
  timeouts.ReadTotalTimeoutConstant = 1;
  timeouts.WriteTotalTimeoutMultiplier = 0;
  timeouts.WriteTotalTimeoutConstant = 0;
}

}  // namespace

const Win32CommApi& SystemCommApi() {
  static const Win32CommApi api{
      &::CreateFileA,   &::CloseHandle,  &::GetFileType,        &::SetCommMask,
      &::GetCommState,  &::SetCommState, &::GetCommTimeouts,    &::SetCommTimeouts,
      &::SetupComm,     &::PurgeComm,    &::EscapeCommFunction, &::ReadFile,
      &::WriteFile,     &::SleepEx,      &::GetTickCount,       &::timeBeginPeriod,
      &::timeEndPeriod,
  };
  return api;
}

PortId PortHandleOf(HANDLE handle) {
  const auto value = reinterpret_cast<std::intptr_t>(handle);
  if (value < 0 || value > std::numeric_limits<std::int32_t>::max()) return -1;
  return static_cast<PortId>(value);
}

HANDLE Win32HandleOf(PortId portHandle) {
  return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(portHandle));
}

Result<PortId> Win32PortBackend::OpenPort(const std::string& device, std::int32_t baud) {
  HANDLE handle = api_.createFile(device.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return OpenFailure(Win32ErrorText(GetLastError()));
  const PortId port = PortHandleOf(handle);
  if (port < 0) return Refuse(handle, HandleOutOfRange());

  // An ordinary file or a device without a comm state is refused before
  // anything is set on it, let alone written.
  DCB dcb{};
  dcb.DCBlength = sizeof dcb;
  const bool character = api_.getFileType(handle) == FILE_TYPE_CHAR;
  const bool comm = api_.getCommState(handle, &dcb) != FALSE;
  if (!character || !comm) {
    const DWORD reason = comm ? ERROR_INVALID_FUNCTION : GetLastError();
    return Refuse(handle, NotASerialPort(Win32ErrorText(reason)));
  }
  const DCB found = dcb;

  api_.setCommMask(handle, 0);
  SetLineFields(dcb, baud);
  // Applied twice in a row, the way this line has always been set up; the
  // second call costs nothing.
  api_.setCommState(handle, &dcb);
  api_.setCommState(handle, &dcb);
  // A driver that refuses the speed keeps its old one: never capture at that.
  DCB taken{};
  taken.DCBlength = sizeof taken;
  if (baud <= 0 || !api_.getCommState(handle, &taken) ||
      taken.BaudRate != static_cast<DWORD>(baud)) {
    return Refuse(handle, SpeedNotTaken(baud));
  }

  COMMTIMEOUTS timeouts{};
  api_.getCommTimeouts(handle, &timeouts);
  const COMMTIMEOUTS foundTimeouts = timeouts;
  SetTimeouts(timeouts);
  api_.setCommTimeouts(handle, &timeouts);

  api_.setupComm(handle, kQueueBytes, kQueueBytes);
  api_.purgeComm(handle, PURGE_RXABORT | PURGE_RXCLEAR);
  api_.purgeComm(handle, PURGE_TXABORT | PURGE_TXCLEAR);

  api_.timeBeginPeriod(kTimerPeriodMs);
  PortState& state = ports_[port];
  state = PortState{};
  state.foundDcb = found;
  state.foundTimeouts = foundTimeouts;
  win32::WatchPort(handle, found, foundTimeouts);
  return port;
}

Error Win32PortBackend::Refuse(HANDLE handle, std::string reason) {
  api_.closeHandle(handle);
  return OpenFailure(std::move(reason));
}

void Win32PortBackend::ClosePort(PortId port) {
  const auto entry = ports_.find(port);
  if (entry == ports_.end()) return;
  HANDLE h = Win32HandleOf(port);
  win32::ForgetPort(h);
  api_.setCommState(h, &entry->second.foundDcb);
  api_.setCommTimeouts(h, &entry->second.foundTimeouts);
  api_.escapeCommFunction(h, SETDTR);
  api_.escapeCommFunction(h, SETRTS);
  api_.closeHandle(h);
  ports_.erase(entry);
  api_.timeEndPeriod(kTimerPeriodMs);
}

std::span<const std::uint8_t> Win32PortBackend::ReadSome(PortId port, std::size_t maxLen,
                                                         std::uint32_t /*waitMs*/) {
  const auto entry = ports_.find(port);
  if (maxLen > 0 && entry != ports_.end()) {
    PortState& state = entry->second;
    if (state.aheadAt == state.ahead.size()) {
      // With the port's time-outs a read returns within about 1 ms with what
      // has come, however much it may take.
      state.ahead.resize(kReadAheadBytes);
      DWORD got = 0;
      if (!api_.readFile(Win32HandleOf(port), state.ahead.data(), kReadAheadBytes, &got, nullptr)) {
        got = 0;
      }
      state.ahead.resize(std::min<DWORD>(got, kReadAheadBytes));
      state.aheadAt = 0;
    }
    if (state.aheadAt < state.ahead.size()) {
      const std::size_t count = std::min(maxLen, state.ahead.size() - state.aheadAt);
      const std::span<const std::uint8_t> out(state.ahead.data() + state.aheadAt, count);
      state.aheadAt += count;
      return out;
    }
  }
  // Nothing came, or the read failed: a failed read counts as an empty one,
  // and the sleep keeps a dead port from spinning the processor.
  api_.sleepEx(1, FALSE);
  return {};
}

void Win32PortBackend::Write(PortId port, std::span<const std::uint8_t> bytes) {
  if (ports_.find(port) == ports_.end()) return;
  HANDLE h = Win32HandleOf(port);
  const std::uint8_t* data = bytes.data();
  std::size_t length = bytes.size();
  while (length > 0) {
    const auto chunk = static_cast<DWORD>(std::min<std::size_t>(length, 0x10000000));
    DWORD written = 0;
    if (!api_.writeFile(h, data, chunk, &written, nullptr) || written == 0) return;
    data += written;
    length -= written;
  }
}

std::uint64_t Win32PortBackend::NowMs() {
  const DWORD tick = api_.getTickCount();
  if (!clockStarted_) {
    clockStarted_ = true;
    clockMs_ = tick;
  } else {
    clockMs_ += static_cast<DWORD>(tick - lastTick_);
  }
  lastTick_ = tick;
  return clockMs_;
}

PortBackend& SystemPortBackend() {
  static Win32PortBackend backend(SystemCommApi());
  return backend;
}

// "COM10:" and above don't open on Windows: those ports exist only in the
// device namespace, "\\.\COM10".
std::string PortDeviceName(const std::string& listedName) {
  const bool comPort = listedName.size() > 3 && listedName.compare(0, 3, "COM") == 0 &&
                       listedName.find_first_not_of("0123456789", 3) == std::string::npos;
  if (!comPort) return listedName + ":";
  unsigned number = 0;
  const std::errc error =
      std::from_chars(listedName.data() + 3, listedName.data() + listedName.size(), number).ec;
  // A number too long to hold is past COM9 as well.
  const bool pastCom9 = error == std::errc::result_out_of_range || number >= 10;
  return pastCom9 ? "\\\\.\\" + listedName : listedName + ":";
}

}  // namespace zorvik
