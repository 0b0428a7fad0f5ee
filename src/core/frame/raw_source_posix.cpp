#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "frame/raw_source.h"

namespace zorvik {

StdFile OpenRawSource(const std::string& path) {
  // Non-blocking, so that opening a pipe doesn't wait for its writer before
  // the kind of file is known.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat info {};
  const int flags = ::fcntl(fd, F_GETFL);
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || flags < 0 ||
      ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return nullptr;
  }
  std::FILE* file = ::fdopen(fd, "rb");
  if (file == nullptr) ::close(fd);
  return StdFile(file);
}

}  // namespace zorvik
