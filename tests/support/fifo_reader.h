// The reading end of a FIFO, for tests that write into one: opened at once,
// so that a writer finds a reader, and read to its end in the background.
#pragma once

#include <cstdint>
#include <future>
#include <string>
#include <vector>

namespace zorvik::testing {

// Everything written into `path` until the last writer closes it; nothing
// when the FIFO can't be opened.
std::future<std::vector<std::uint8_t>> ReadFifoToEnd(const std::string& path);

}  // namespace zorvik::testing
