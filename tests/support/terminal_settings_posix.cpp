/*
 * Reads a terminal's settings through a descriptor held just for the call, and compares two such
 * readings field by field.
 */
#include <fcntl.h>
#include <unistd.h>

#include "terminal_settings.h"

namespace zorvik::testing {

std::optional<termios> TerminalSettings(const std::string& path) {
  // O_NOCTTY keeps it from becoming the test's controlling terminal; O_NONBLOCK keeps the open
  // from waiting for a carrier.
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  termios settings{};
  const bool read = ::tcgetattr(fd, &settings) == 0;
  ::close(fd);
  if (!read) return std::nullopt;
  return settings;
}

std::string SettingsBackDiffer(const termios& before, const termios& now) {
  std::string differ;
  if (now.c_lflag != before.c_lflag) differ += " c_lflag";
  if (now.c_iflag != before.c_iflag) differ += " c_iflag";
  if (now.c_oflag != before.c_oflag) differ += " c_oflag";
  // HUPCL must now be off, whatever it was before.
  if (now.c_cflag != (before.c_cflag & ~static_cast<tcflag_t>(HUPCL))) differ += " c_cflag";
  if (now.c_cc[VMIN] != before.c_cc[VMIN]) differ += " VMIN";
  if (cfgetospeed(&now) != cfgetospeed(&before)) differ += " speed";
  return differ;
}

}  // namespace zorvik::testing
