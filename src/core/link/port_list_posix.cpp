// The POSIX port list: serial devices under /dev that open right now.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "link/port_list.h"

namespace zorvik {
namespace {

constexpr std::array<std::string_view, 4> kSerialPrefixes{"ttyACM", "ttyUSB", "rfcomm", "ttyS"};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool LooksSerial(std::string_view name) {
  return std::any_of(kSerialPrefixes.begin(), kSerialPrefixes.end(),
                     [name](std::string_view prefix) { return name.starts_with(prefix); });
}

enum class OpenState { kFree, kHeld, kNoAccess, kUnusable };

// Opens and closes at once, configuring nothing. A port that another copy of
// this tool holds counts as held, as opening it for a capture would fail;
// a device that is no terminal (/dev/zero), which no capture takes, is of no use.
OpenState TryOpen(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == EBUSY) return OpenState::kHeld;
    return errno == EACCES || errno == EPERM ? OpenState::kNoAccess : OpenState::kUnusable;
  }
  if (::isatty(fd) != 1) {
    ::close(fd);
    return OpenState::kUnusable;
  }
  const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  if (free) ::flock(fd, LOCK_UN);
  ::close(fd);
  return free ? OpenState::kFree : OpenState::kHeld;
}

bool CanOpen(const std::string& path) { return TryOpen(path) == OpenState::kFree; }

bool IsCharacterDevice(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISCHR(info.st_mode);
}

std::string Canonical(const std::string& path) {
  std::error_code error;
  const auto canonical = std::filesystem::canonical(path, error);
  return error ? path : canonical.string();
}

// The serial devices under /dev in natural order, in the state asked for.
std::vector<std::string> ScanDevices(OpenState wanted) {
  std::vector<std::string> ports;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/dev", error)) {
    const std::string name = entry.path().filename().string();
    if (!LooksSerial(name)) continue;
    const std::string path = entry.path().string();
    if (IsCharacterDevice(path) && TryOpen(path) == wanted) ports.push_back(path);
  }
  std::sort(ports.begin(), ports.end(), NaturalLess);
  return ports;
}

}  // namespace

std::vector<std::string> ListHeldPorts() { return ScanDevices(OpenState::kHeld); }

std::vector<PortWithoutAccess> ListPortsWithoutAccess(const std::string& storedPort) {
  std::vector<std::string> names = ScanDevices(OpenState::kNoAccess);
  if (storedPort.starts_with('/') && IsCharacterDevice(storedPort) &&
      std::find(names.begin(), names.end(), storedPort) == names.end() &&
      TryOpen(storedPort) == OpenState::kNoAccess) {
    names.push_back(storedPort);
  }
  std::vector<PortWithoutAccess> ports;
  for (std::string& name : names) ports.push_back({std::move(name), std::strerror(EACCES)});
  return ports;
}

std::vector<std::string> ListPorts(const std::string& storedPort) {
  std::vector<std::string> ports = ScanDevices(OpenState::kFree);

  // A stored by-id link or pseudo-terminal joins the list at its end, under
  // the name it was stored with, unless it is one of the devices found.
  if (!storedPort.starts_with('/') || !IsCharacterDevice(storedPort)) return ports;
  const std::string target = Canonical(storedPort);
  const bool listed = std::any_of(ports.begin(), ports.end(), [&](const std::string& port) {
    return port == storedPort || Canonical(port) == target;
  });
  if (!listed && CanOpen(storedPort)) ports.push_back(storedPort);
  return ports;
}

// Walks both texts; where both hold a run of digits, the runs compare by
// value (leading zeros aside), a number sorts before other text, and texts
// that tie that way fall back to plain byte order so the order stays strict.
bool NaturalLess(const std::string& a, const std::string& b) {
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.size() && j < b.size()) {
    const bool digitA = IsDigit(a[i]);
    const bool digitB = IsDigit(b[j]);
    if (digitA != digitB) return digitA;
    if (!digitA) {
      if (a[i] != b[j]) {
        return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
      }
      ++i;
      ++j;
      continue;
    }
    std::size_t endA = i;
    std::size_t endB = j;
    while (endA < a.size() && IsDigit(a[endA])) ++endA;
    while (endB < b.size() && IsDigit(b[endB])) ++endB;
    while (i + 1 < endA && a[i] == '0') ++i;
    while (j + 1 < endB && b[j] == '0') ++j;
    if (endA - i != endB - j) return endA - i < endB - j;
    const int order = a.compare(i, endA - i, b, j, endB - j);
    if (order != 0) return order < 0;
    i = endA;
    j = endB;
  }
  if ((i < a.size()) != (j < b.size())) return i == a.size();
  return a < b;
}

}  // namespace zorvik
