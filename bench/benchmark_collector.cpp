/*
 * Receives finished runs from Google Benchmark and keeps, per function name with its argument, the
 * lowest time of one iteration, while failed runs become error messages instead.
 */
#include "benchmark_collector.h"

#include <algorithm>

namespace zorvik::bench {

bool BenchmarkCollector::ReportContext(const Context&) { return true; }

void BenchmarkCollector::ReportRuns(const std::vector<Run>& runs) {
  for (const Run& run : runs) {
    // With repetitions the library also reports aggregates such as mean and deviation, and a small
    // deviation would otherwise win the minimum.
    if (run.run_type != Run::RT_Iteration) continue;
    std::string name = run.run_name.function_name;
    if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
    if (run.error_occurred) {
      errors_.push_back(name + ": " + run.error_message);
      continue;
    }
    if (run.iterations <= 0) continue;
    const double seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
    const auto [place, fresh] = best_.try_emplace(name, seconds);
    if (!fresh) place->second = std::min(place->second, seconds);
  }
}

std::optional<double> BenchmarkCollector::BestSeconds(const std::string& name) const {
  const auto found = best_.find(name);
  if (found == best_.end()) return std::nullopt;
  return found->second;
}

}  // namespace zorvik::bench
