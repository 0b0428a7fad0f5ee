// The POSIX serial port: a tty file descriptor in raw 8-bit mode.
//
// Principles of operation:
// - The port is held exclusively: TIOCEXCL keeps other openers out (unless
//   they are privileged) and an flock() on the descriptor is what a second
//   copy of this tool, root or not, runs into.
// - The settings found at open are kept and put back at close, except HUPCL,
//   which stays off so that DTR and RTS stay up: the phone must not see a
//   hang-up between two exchanges.
// - Only a terminal is a port: anything else (an ordinary file, /dev/zero) is
//   refused before a byte is written to it or a setting changed.
// - The speed is read back after it is set: a port that does not take the
//   speed asked for is refused, never used at the speed it kept.
// - Reads wait with poll(); a device that has gone away (a pulled USB cable, a
//   pseudo-terminal whose other side closed) makes every read fail at once,
//   so a failed read sleeps out its wait instead of returning early.
// - Whatever is waiting is read in blocks into a buffer of the port's own, and
//   handed out from there however few bytes a caller asks for, so that a
//   line read byte by byte costs no system call a byte.
// - The settings to put back are also handed to the interrupt handler
//   (sys/interrupt.h), which restores them if a signal ends the program.
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "link/port_backend.h"
#include "link/port_speed.h"
#include "sys/interrupt_posix.h"

namespace zorvik {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kWriteStallLimit = std::chrono::milliseconds(2000);
constexpr std::size_t kReadAheadBytes = 4096;

struct StandardSpeed {
  std::int32_t baud;
  speed_t code;
};

constexpr std::array kStandardSpeeds{
    StandardSpeed{50, B50},           StandardSpeed{75, B75},
    StandardSpeed{110, B110},         StandardSpeed{134, B134},
    StandardSpeed{150, B150},         StandardSpeed{200, B200},
    StandardSpeed{300, B300},         StandardSpeed{600, B600},
    StandardSpeed{1200, B1200},       StandardSpeed{1800, B1800},
    StandardSpeed{2400, B2400},       StandardSpeed{4800, B4800},
    StandardSpeed{9600, B9600},       StandardSpeed{19200, B19200},
    StandardSpeed{38400, B38400},     StandardSpeed{57600, B57600},
    StandardSpeed{115200, B115200},   StandardSpeed{230400, B230400},
    StandardSpeed{460800, B460800},   StandardSpeed{500000, B500000},
    StandardSpeed{576000, B576000},   StandardSpeed{921600, B921600},
    StandardSpeed{1000000, B1000000}, StandardSpeed{1152000, B1152000},
    StandardSpeed{1500000, B1500000}, StandardSpeed{2000000, B2000000},
    StandardSpeed{2500000, B2500000}, StandardSpeed{3000000, B3000000},
    StandardSpeed{3500000, B3500000}, StandardSpeed{4000000, B4000000},
};

std::optional<speed_t> StandardSpeedCode(std::int32_t baud) {
  for (const auto& s : kStandardSpeeds) {
    if (s.baud == baud) return s.code;
  }
  return std::nullopt;
}

// 8 data bits, no parity, one stop bit, no flow control, nothing translated.
termios RawSettings(const termios& original) {
  termios t = original;
  cfmakeraw(&t);
  t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | INPCK);
  t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | CSTOPB | PARENB | PARODD | CMSPAR | CRTSCTS | HUPCL);
  t.c_cflag |= static_cast<tcflag_t>(CS8 | CLOCAL | CREAD);
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  return t;
}

// The parts of the settings that must have taken for the line to work;
// the speed is left out, as pseudo-terminals and some adapters ignore it.
bool SameFraming(const termios& a, const termios& b) {
  constexpr tcflag_t kCflags = CSIZE | CSTOPB | PARENB | PARODD | CMSPAR | CRTSCTS | CLOCAL | CREAD;
  constexpr tcflag_t kIflags = IXON | IXOFF | IXANY | ICRNL | INLCR | IGNCR | ISTRIP;
  constexpr tcflag_t kLflags = ICANON | ECHO | ISIG | IEXTEN;
  return (a.c_cflag & kCflags) == (b.c_cflag & kCflags) &&
         (a.c_iflag & kIflags) == (b.c_iflag & kIflags) &&
         (a.c_lflag & kLflags) == (b.c_lflag & kLflags) &&
         (a.c_oflag & OPOST) == (b.c_oflag & OPOST);
}

void SleepUntil(Clock::time_point deadline) { std::this_thread::sleep_until(deadline); }

// As poll() takes it: never negative, which would mean "for ever".
int MsUntil(Clock::time_point deadline) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return static_cast<int>(std::clamp<decltype(left)>(left, 0, std::numeric_limits<int>::max()));
}

// Waits for bytes until `deadline` and reads what is there, at most `maxLen`.
std::size_t WaitAndRead(int handle, std::uint8_t* buffer, std::size_t maxLen,
                        Clock::time_point deadline) {
  for (;;) {
    pollfd p{handle, POLLIN, 0};
    const int ready = ::poll(&p, 1, MsUntil(deadline));
    if (ready == 0) return 0;
    if (ready < 0) {
      // A signal may have asked the capture to stop: the caller looks at once.
      if (errno == EINTR) return 0;
      break;
    }
    if ((p.revents & POLLIN) != 0) {
      const ssize_t got = ::read(handle, buffer, maxLen);
      if (got > 0) return static_cast<std::size_t>(got);
      if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
        if (MsUntil(deadline) == 0) return 0;
        continue;
      }
      break;  // EIO, or end of file: the device is gone
    }
    break;  // POLLHUP, POLLERR or POLLNVAL without data
  }
  SleepUntil(deadline);
  return 0;
}

// Bytes read from the port and not handed out yet.
struct ReadAhead {
  std::vector<std::uint8_t> bytes;
  std::size_t at = 0;
  std::size_t Waiting() const { return bytes.size() - at; }
};

class PosixPortBackend final : public PortBackend {
 public:
  Result<PortId> OpenPort(const std::string& device, std::int32_t baud) override;
  void ClosePort(PortId port) override;
  std::span<const std::uint8_t> ReadSome(PortId port, std::size_t maxLen,
                                         std::uint32_t waitMs) override;
  void Write(PortId port, std::span<const std::uint8_t> bytes) override;
  std::uint64_t NowMs() override;

 private:
  struct PortState {
    std::optional<termios> original;  // what it looked like before we changed it
    ReadAhead ahead;
  };

  bool Configure(int fd, const termios& original, std::int32_t baud);
  // A device that opened but can't be used: given back as it was found.
  Error Refuse(int fd, std::string reason);

  // Only ports in this table are ever closed.
  std::map<int, PortState> ports_;
};

// The reason alone, as the Windows backend gives it: the caller names the port.
Error Failure(int error) {
  return OpenFailure(error == EBUSY || error == EWOULDBLOCK ? InUseByAnotherProgram()
                                                            : std::strerror(error));
}

Error PosixPortBackend::Refuse(int fd, std::string reason) {
  ClosePort(fd);
  return OpenFailure(std::move(reason));
}

Result<PortId> PosixPortBackend::OpenPort(const std::string& device, std::int32_t baud) {
  // Non-blocking, so that a pipe given as the port doesn't wait for a writer
  // before it can be refused.
  const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return Failure(errno);
  struct stat info {};
  errno = ENOTTY;  // an ordinary file or a pipe: no terminal to ask
  if (::fstat(fd, &info) != 0 || !S_ISCHR(info.st_mode) || ::isatty(fd) != 1) {
    const int error = errno;
    ::close(fd);
    return OpenFailure(NotASerialPort(std::strerror(error)));
  }
  // The lock comes before TIOCEXCL: a loser must not touch the flag that the
  // holder's open set on the shared terminal.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    ::close(fd);
    return Failure(error);
  }
  ::ioctl(fd, TIOCEXCL);

  PortState& port = ports_[fd];
  termios found{};
  if (::tcgetattr(fd, &found) == 0) {
    port.original = found;
    posix::WatchPort(fd, found);
    if (!Configure(fd, found, baud)) return Refuse(fd, SpeedNotTaken(baud));
  }

  int lines = TIOCM_DTR | TIOCM_RTS;
  ::ioctl(fd, TIOCMBIS, &lines);  // ENOTTY/EINVAL on pseudo-terminals: nothing to raise
  ::tcflush(fd, TCIOFLUSH);
  return fd;
}

// The framing is used as far as the device accepted it; the speed must have
// taken, or the capture would run at a speed nobody asked for. False then.
bool PosixPortBackend::Configure(int fd, const termios& original, std::int32_t baud) {
  if (baud <= 0) return false;
  termios wanted = RawSettings(original);
  const std::optional<speed_t> code = StandardSpeedCode(baud);
  if (code) {
    ::cfsetispeed(&wanted, *code);
    ::cfsetospeed(&wanted, *code);
  }
  // Some drivers take a change in steps; a second try settles them.
  for (int attempt = 0; attempt < 2; ++attempt) {
    ::tcsetattr(fd, TCSANOW, &wanted);
    termios now{};
    if (::tcgetattr(fd, &now) == 0 && SameFraming(now, wanted)) break;
  }
  const auto speed = static_cast<std::uint32_t>(baud);
  if (code) {
    termios now{};
    return ::tcgetattr(fd, &now) == 0 && ::cfgetospeed(&now) == *code;
  }
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (!posix::SetArbitrarySpeed(fd, speed)) continue;
    const std::optional<std::uint32_t> reported = posix::ReadArbitrarySpeed(fd);
    if (reported && posix::SpeedTaken(*reported, speed)) return true;
  }
  return false;
}

void PosixPortBackend::ClosePort(PortId handle) {
  const auto entry = ports_.find(handle);
  if (entry == ports_.end()) return;
  if (entry->second.original) {
    termios restored = *entry->second.original;
    restored.c_cflag &= ~static_cast<tcflag_t>(HUPCL);
    ::tcsetattr(handle, TCSANOW, &restored);
  }
  posix::ForgetPort(handle);
  int lines = TIOCM_DTR | TIOCM_RTS;
  ::ioctl(handle, TIOCMBIS, &lines);
  ::ioctl(handle, TIOCNXCL);
  ::flock(handle, LOCK_UN);
  ::close(handle);
  ports_.erase(entry);
}

std::span<const std::uint8_t> PosixPortBackend::ReadSome(PortId handle, std::size_t maxLen,
                                                         std::uint32_t waitMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(waitMs);
  const auto port = ports_.find(handle);
  if (port == ports_.end() || maxLen == 0) {
    SleepUntil(deadline);
    return {};
  }
  ReadAhead& ahead = port->second.ahead;
  if (ahead.Waiting() == 0) {
    ahead.bytes.resize(kReadAheadBytes);
    ahead.bytes.resize(WaitAndRead(handle, ahead.bytes.data(), ahead.bytes.size(), deadline));
    ahead.at = 0;
  }
  const std::size_t count = std::min(maxLen, ahead.Waiting());
  const std::span<const std::uint8_t> out(ahead.bytes.data() + ahead.at, count);
  ahead.at += count;
  return out;
}

void PosixPortBackend::Write(PortId handle, std::span<const std::uint8_t> bytes) {
  if (ports_.find(handle) == ports_.end()) return;
  const std::uint8_t* data = bytes.data();
  const std::size_t length = bytes.size();
  std::size_t done = 0;
  auto lastProgress = Clock::now();
  while (done < length) {
    const ssize_t put = ::write(handle, data + done, length - done);
    if (put > 0) {
      done += static_cast<std::size_t>(put);
      lastProgress = Clock::now();
      continue;
    }
    if (put < 0 && errno == EINTR) continue;
    if (put < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return;
    // The device is full: wait for room, but not for ever.
    const int left = MsUntil(lastProgress + kWriteStallLimit);
    if (left == 0) return;
    pollfd p{handle, POLLOUT, 0};
    const int ready = ::poll(&p, 1, left);
    if (ready < 0 && errno != EINTR) return;
    if (ready > 0 && (p.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) return;
  }
}

std::uint64_t PosixPortBackend::NowMs() {
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch())
          .count());
}

}  // namespace

PortBackend& SystemPortBackend() {
  static PosixPortBackend backend;
  return backend;
}

std::string PortDeviceName(const std::string& listedName) { return listedName; }

}  // namespace zorvik
