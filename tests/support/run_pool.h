// Rows of a test that each start programs and then wait out a phone's time
// limits run side by side, so that the slow rows cost their longest wait, not
// their sum. Under a slow runner (valgrind) every program also needs a core
// of its own to keep its pace: the runner says how many programs may go at
// once with ZORVIK_RUNS_AT_ONCE=N, and a row starts only when one ends.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>

namespace zorvik::testing {

// ZORVIK_RUNS_AT_ONCE when it is a whole number from 1 up; otherwise every
// row at once.
std::size_t RunsAtOnce();

// Calls start(i) for rows 0..count-1, with at most RunsAtOnce() rows started
// and not yet ended; ended(i) is polled and must turn true once row i is done.
// Returns false when `limit` passes first (the rows left are not started).
bool RunRows(std::size_t count, const std::function<void(std::size_t)>& start,
             const std::function<bool(std::size_t)>& ended, std::chrono::milliseconds limit);

}  // namespace zorvik::testing
