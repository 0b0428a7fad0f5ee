#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include "fifo_reader.h"

namespace zorvik::testing {

std::future<std::vector<std::uint8_t>> ReadFifoToEnd(const std::string& path) {
  // Non-blocking, since no writer is there yet; blocking again for the reads.
  const int reader = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (reader >= 0) fcntl(reader, F_SETFL, 0);
  return std::async(std::launch::async, [reader] {
    std::vector<std::uint8_t> got;
    if (reader < 0) return got;
    std::uint8_t block[4096];
    // Until a writer comes, a read would give the end at once.
    pollfd ready{reader, POLLIN, 0};
    ::poll(&ready, 1, 20000);
    for (ssize_t n; (n = ::read(reader, block, sizeof block)) > 0;) {
      got.insert(got.end(), block, block + n);
    }
    ::close(reader);
    return got;
  });
}

}  // namespace zorvik::testing
