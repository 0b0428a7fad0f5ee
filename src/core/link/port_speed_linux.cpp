// termios2 with BOTHER: the speed travels as a number instead of a Bxxx code.
#include <asm/termbits.h>
#include <sys/ioctl.h>

#include "link/port_speed.h"

namespace zorvik::posix {

bool SetArbitrarySpeed(int fd, std::uint32_t baud) {
  termios2 settings{};
  if (ioctl(fd, TCGETS2, &settings) != 0) return false;
  // Both speed fields, output and input, must be emptied first: old Bxxx bits left there would mix
  // with BOTHER.
  settings.c_cflag &= ~static_cast<tcflag_t>(CBAUD | (CBAUD << IBSHIFT));
  settings.c_cflag |= static_cast<tcflag_t>(BOTHER | (BOTHER << IBSHIFT));
  settings.c_ispeed = baud;
  settings.c_ospeed = baud;
  return ioctl(fd, TCSETS2, &settings) == 0;
}

std::optional<std::uint32_t> ReadArbitrarySpeed(int fd) {
  termios2 settings{};
  if (ioctl(fd, TCGETS2, &settings) != 0) return std::nullopt;
  return settings.c_ospeed;
}

bool SpeedTaken(std::uint32_t reported, std::uint32_t asked) {
  const std::uint64_t difference = reported > asked ? reported - asked : asked - reported;
  // Multiplying by 50 tests for 2 % without division: 250000 allows 5000 either way. The 64-bit
  // difference keeps the product from overflowing.
  return difference * 50 <= asked;
}

}  // namespace zorvik::posix
