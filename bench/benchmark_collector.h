// Collects what Google Benchmark measured, so that its figures go into the
// one table with the capture figures instead of a report of their own.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zorvik::bench {

class BenchmarkCollector final : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context& context) override;
  void ReportRuns(const std::vector<Run>& runs) override;

  // The best wall time of one iteration over all repetitions, in seconds, for
  // "BM_Name" or "BM_Name/arg"; nothing when it did not run.
  std::optional<double> BestSeconds(const std::string& name) const;
  // What failed, one line each.
  const std::vector<std::string>& Errors() const { return errors_; }

 private:
  std::map<std::string, double> best_;
  std::vector<std::string> errors_;
};

}  // namespace zorvik::bench
