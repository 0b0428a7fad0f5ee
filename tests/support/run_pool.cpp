#include "run_pool.h"

#include <cstdlib>
#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace zorvik::testing {

std::size_t RunsAtOnce() {
  static const std::size_t runs = [] {
    constexpr std::size_t kAll = std::numeric_limits<std::size_t>::max();
    const char* text = std::getenv("ZORVIK_RUNS_AT_ONCE");
    if (text == nullptr) return kAll;
    try {
      const long value = std::stol(text);
      return value >= 1 ? static_cast<std::size_t>(value) : kAll;
    } catch (const std::exception&) {
      return kAll;
    }
  }();
  return runs;
}

bool RunRows(std::size_t count, const std::function<void(std::size_t)>& start,
             const std::function<bool(std::size_t)>& ended, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  std::vector<std::size_t> running;
  std::size_t next = 0;
  while (next < count || !running.empty()) {
    while (next < count && running.size() < RunsAtOnce()) {
      start(next);
      running.push_back(next++);
    }
    std::erase_if(running, [&](std::size_t row) { return ended(row); });
    if (std::chrono::steady_clock::now() >= deadline) return false;
    // Short enough that each row's time is its own, long enough that the
    // polling itself takes no core from the programs under a slow runner.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace zorvik::testing
