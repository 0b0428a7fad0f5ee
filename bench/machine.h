// The machine and build a benchmark ran on, for the head of its report.
#pragma once

#include <string>

namespace zorvik::bench {

struct Machine {
  std::string cpu;  // the processor's model name
  int cpus = 0;     // logical processors online
  std::string kernel;
  std::string compiler;
  std::string buildType;
};

Machine DescribeMachine();

}  // namespace zorvik::bench
