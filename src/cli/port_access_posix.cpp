/*
 * Gives advice only when each check in turn holds: access is refused with EACCES, the port's group
 * may read and write, and that group has a name.
 */
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "messages.h"
#include "port_access.h"

namespace zorvik::cli {

std::optional<std::string> AccessAdvice(const std::string& port) {
  if (::access(port.c_str(), R_OK | W_OK) == 0 || errno != EACCES) return std::nullopt;
  struct stat info {};
  if (::stat(port.c_str(), &info) != 0) return std::nullopt;
  constexpr mode_t kGroupReadWrite = S_IRGRP | S_IWGRP;
  // Both bits are needed: mode 0660 passes, 0640 does not.
  if ((info.st_mode & kGroupReadWrite) != kGroupReadWrite) return std::nullopt;
  const group* owner = ::getgrgid(info.st_gid);
  if (owner == nullptr || owner->gr_name == nullptr) return std::nullopt;
  return Text(Msg::kJoinGroup, {port, owner->gr_name});
}

}  // namespace zorvik::cli
