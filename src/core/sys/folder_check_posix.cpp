/*
 * Tests a folder by making a uniquely named file in it, then closing and removing it.
 */
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "sys/folder_check.h"

namespace zorvik {

std::optional<std::string> FolderWriteProblem(const std::string& folder) {
  const std::string pattern = (folder.empty() ? "." : folder) + "/.zorvik-check-XXXXXX";
  // mkstemp replaces the X's in place, and unlink needs the resulting name.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = mkstemp(name.data());
  if (fd < 0) return std::string(std::strerror(errno));
  close(fd);
  unlink(name.data());
  return std::nullopt;
}

}  // namespace zorvik
