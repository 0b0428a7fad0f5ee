#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "sys/folder_check.h"

namespace zorvik {

std::optional<Error> CheckFolderWritable(const std::string& folder) {
  const std::string shown = folder.empty() ? "." : folder;
  std::string pattern = shown + "/.zorvik-check-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = mkstemp(name.data());
  if (fd < 0) {
    const int error = errno;
    return Error{ErrorKind::kSystem, "cannot write in " + shown + ": " + std::strerror(error)};
  }
  close(fd);
  unlink(name.data());
  return std::nullopt;
}

}  // namespace zorvik
