// The benchmark's report: one row a figure, with its target and whether it
// is met, printed as a table and written as JSON for tools to compare runs.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "machine.h"

namespace zorvik::bench {

enum class Verdict { kNone, kPass, kFail };

struct Figure {
  std::string id;               // stable, for the JSON: "capture_115200_ratio"
  std::string label;            // for people
  std::optional<double> value;  // nothing when it could not be measured
  std::string unit;
  std::string shown;   // the value as the table shows it, or why it is missing
  std::string target;  // empty when the figure has none
  Verdict verdict = Verdict::kNone;
};

class FigureTable {
 public:
  void Add(Figure figure) { figures_.push_back(std::move(figure)); }
  const std::vector<Figure>& Figures() const { return figures_; }

  void Print(std::FILE* out, const Machine& machine) const;
  // False with `error` set (the OS's text) when the file can't be written.
  bool WriteJson(const std::string& path, const Machine& machine, std::string& error) const;

 private:
  std::vector<Figure> figures_;
};

}  // namespace zorvik::bench
