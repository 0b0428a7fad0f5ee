#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <initializer_list>

#include "sys/standard_streams.h"

namespace zorvik {
namespace {

bool gOutputWasClosed = false;

bool IsClosed(int fd) { return ::fcntl(fd, F_GETFD) < 0 && errno == EBADF; }

}  // namespace

void PrepareStandardStreams() {
  // In order, so that each open takes the lowest number free: the one closed.
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (!IsClosed(fd)) continue;
    if (fd == STDOUT_FILENO) gOutputWasClosed = true;
    const int null = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (null >= 0 && null != fd) {
      ::dup2(null, fd);
      ::close(null);
    }
  }
  std::signal(SIGPIPE, SIG_IGN);
}

bool StandardOutputWasClosed() { return gOutputWasClosed; }

}  // namespace zorvik
