// Under a slow runner such as valgrind every program takes several times
// longer, and a test's ceilings on time and processor share mean nothing.
// The runner says how much slower with ZORVIK_TIME_FACTOR=N; ceilings are
// stretched by it, and floors (a limit that must be waited out) never are.
#pragma once

#include <chrono>

namespace zorvik::testing {

// ZORVIK_TIME_FACTOR when it is a whole number from 1 up, 1 otherwise.
int TimeFactor();

template <class Rep, class Period>
std::chrono::milliseconds Ceiling(std::chrono::duration<Rep, Period> limit) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(limit) * TimeFactor();
}

inline double Ceiling(double share) { return share * TimeFactor(); }

}  // namespace zorvik::testing
