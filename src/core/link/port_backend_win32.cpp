// The serial line through the Win32 communications calls, in the one fixed
// configuration the phone expects.
#include "link/port_backend_win32.h"

#include <timeapi.h>

#include <algorithm>
#include <charconv>
#include <limits>

#include "sys/error_text_win32.h"

namespace zorvik {

namespace {

constexpr DWORD kQueueBytes = 0x40000;  // both driver queues
constexpr DWORD kReadAheadBytes = 4096;
constexpr UINT kTimerPeriodMs = 1;

// Every DCB field the line needs; the rest (output flow control by CTS and
// DSR, XON/XOFF, the special characters) stays as the driver reported it.
void SetLineFields(DCB& dcb, std::int32_t baud, std::int32_t parity) {
  dcb.BaudRate = static_cast<DWORD>(baud);
  dcb.ByteSize = 8;
  dcb.Parity = static_cast<BYTE>(parity);
  dcb.StopBits = ONESTOPBIT;
  dcb.fBinary = 1;
  dcb.fParity = parity != 0 ? 1 : 0;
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

std::int32_t PortHandleOf(HANDLE handle) {
  const auto value = reinterpret_cast<std::intptr_t>(handle);
  if (value < 0 || value > std::numeric_limits<std::int32_t>::max()) return -1;
  return static_cast<std::int32_t>(value);
}

HANDLE Win32HandleOf(std::int32_t portHandle) {
  return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(portHandle));
}

std::int32_t Win32PortBackend::OpenPort(const std::string& device, std::int32_t baud,
                                        std::int32_t parity) {
  HANDLE handle = api_.createFile(device.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    lastError_ = Win32ErrorText(GetLastError());
    return -1;
  }
  const std::int32_t port = PortHandleOf(handle);
  if (port < 0) {
    api_.closeHandle(handle);
    lastError_ = "The system gave a handle out of the 32-bit range.";
    return -1;
  }

  // An ordinary file or a device without a comm state is refused before
  // anything is set on it, let alone written.
  DCB dcb{};
  dcb.DCBlength = sizeof dcb;
  const bool character = api_.getFileType(handle) == FILE_TYPE_CHAR;
  const bool comm = api_.getCommState(handle, &dcb) != FALSE;
  if (!character || !comm) {
    const DWORD reason = comm ? ERROR_INVALID_FUNCTION : GetLastError();
    return Refuse(handle, std::string(kNotASerialPort) + Win32ErrorText(reason));
  }

  api_.setCommMask(handle, 0);
  SetLineFields(dcb, baud, parity);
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
  SetTimeouts(timeouts);
  api_.setCommTimeouts(handle, &timeouts);

  api_.setupComm(handle, kQueueBytes, kQueueBytes);
  api_.purgeComm(handle, PURGE_RXABORT | PURGE_RXCLEAR);
  api_.purgeComm(handle, PURGE_TXABORT | PURGE_TXCLEAR);

  api_.timeBeginPeriod(kTimerPeriodMs);
  ++timerPeriods_;
  lastError_.clear();
  ahead_.clear();
  aheadAt_ = 0;
  aheadPort_ = port;
  return port;
}

std::int32_t Win32PortBackend::Refuse(HANDLE handle, std::string reason) {
  api_.closeHandle(handle);
  lastError_ = std::move(reason);
  return -1;
}

void Win32PortBackend::ClosePort(std::int32_t handle) {
  if (handle < 0) return;
  HANDLE h = Win32HandleOf(handle);
  api_.escapeCommFunction(h, SETDTR);
  api_.escapeCommFunction(h, SETRTS);
  api_.closeHandle(h);
  if (aheadPort_ == handle) {
    ahead_.clear();
    aheadAt_ = 0;
    aheadPort_ = -1;
  }
  if (timerPeriods_ > 0) {
    api_.timeEndPeriod(kTimerPeriodMs);
    --timerPeriods_;
  }
}

std::size_t Win32PortBackend::ReadSome(std::int32_t handle, std::uint8_t* buffer,
                                       std::size_t maxLen, std::uint32_t /*waitMs*/) {
  if (maxLen > 0 && (aheadPort_ != handle || aheadAt_ == ahead_.size())) {
    // With the port's time-outs a read returns within about 1 ms with what
    // has come, however much it may take.
    ahead_.resize(kReadAheadBytes);
    DWORD got = 0;
    if (!api_.readFile(Win32HandleOf(handle), ahead_.data(), kReadAheadBytes, &got, nullptr)) {
      got = 0;
    }
    ahead_.resize(std::min<DWORD>(got, kReadAheadBytes));
    aheadAt_ = 0;
    aheadPort_ = handle;
  }
  if (maxLen > 0 && aheadAt_ < ahead_.size()) {
    const std::size_t count = std::min(maxLen, ahead_.size() - aheadAt_);
    std::copy_n(ahead_.begin() + static_cast<std::ptrdiff_t>(aheadAt_), count, buffer);
    aheadAt_ += count;
    return count;
  }
  // Nothing came, or the read failed: a failed read counts as an empty one,
  // and the sleep keeps a dead port from spinning the processor.
  api_.sleepEx(1, FALSE);
  return 0;
}

void Win32PortBackend::Write(std::int32_t handle, const std::uint8_t* data, std::size_t length) {
  HANDLE h = Win32HandleOf(handle);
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
