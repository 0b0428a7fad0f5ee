/*
 * Opens a path without blocking, checks through the descriptor that it is a regular file, then
 * restores blocking reads and wraps it in a stream.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "frame/raw_source.h"
#include "sys/file_texts.h"

namespace zorvik {

namespace {

Error Refused(std::string reason) { return Error(ErrorKind::kSystem, reason, reason); }

}  // namespace

Result<StdFile> OpenRawSource(const std::string& path) {
  // Non-blocking, so that opening a pipe doesn't wait for its writer before
  // the kind of file is known.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return Refused(std::strerror(errno));
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    // Saved first, as close may overwrite errno.
    const int error = errno;
    ::close(fd);
    return Refused(std::strerror(error));
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    // A folder opens read-only without an error, so the text of EISDIR is supplied here.
    return Refused(S_ISDIR(info.st_mode) ? std::strerror(EISDIR) : NotAnOrdinaryFile());
  }
  // Clears only O_NONBLOCK and keeps the other status flags.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    const int error = errno;
    ::close(fd);
    return Refused(std::strerror(error));
  }
  std::FILE* file = ::fdopen(fd, "rb");
  if (file == nullptr) {
    const int error = errno;
    ::close(fd);
    return Refused(std::strerror(error));
  }
  // The stream now owns the descriptor, so no separate close follows.
  return StdFile(file);
}

}  // namespace zorvik
