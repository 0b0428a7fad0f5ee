/*
 * Has mkstemp create a uniquely named file in the folder, then closes and unlinks it.
 */
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "sys/folder_probe.h"

namespace zorvik {

std::optional<Error> ProbeFolderForWriting(const std::string& folder) {
  std::string pattern = folder.empty() ? std::string(".") : folder;
  if (pattern.back() != '/') pattern += '/';
  pattern += ".zorvik-XXXXXX";
  // mkstemp writes the name it chose over the X's, so it needs a writable, null-terminated buffer;
  // unlink reads that name back.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = mkstemp(name.data());
  if (fd < 0) {
    // Saved at once, since later calls may change errno.
    const int err = errno;
    const std::string reason = std::strerror(err);
    return Error{err == ENOMEM ? ErrorKind::kMemory : ErrorKind::kSystem,
                 "cannot write into " + folder + ": " + reason, reason};
  }
  close(fd);
  unlink(name.data());
  return std::nullopt;
}

}  // namespace zorvik
