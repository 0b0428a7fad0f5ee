/*
 * Gathers the processor, kernel, compiler and build type for the report's head. What can't be read
 * does not stop the report: the model falls back to "unknown" and the kernel stays empty.
 */
#include "machine.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <fstream>

namespace zorvik::bench {
namespace {

std::string CpuModel() {
  std::ifstream in("/proc/cpuinfo");
  std::string line;
  while (std::getline(in, line)) {
    if (!line.starts_with("model name")) continue;
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) break;
    std::string model = line.substr(colon + 1);
    // Drops the blanks after the colon. If nothing else follows, find_first_not_of gives npos and
    // the whole string is erased.
    model.erase(0, model.find_first_not_of(' '));
    return model;
  }
  return "unknown";
}

}  // namespace

Machine DescribeMachine() {
  Machine machine;
  machine.cpu = CpuModel();
  machine.cpus = static_cast<int>(::sysconf(_SC_NPROCESSORS_ONLN));
  utsname names{};
  if (::uname(&names) == 0) machine.kernel = std::string(names.sysname) + " " + names.release;
#if defined(__clang__)
  machine.compiler = "clang " __clang_version__;
#elif defined(__GNUC__)
  machine.compiler = "g++ " __VERSION__;
#endif
  machine.buildType = ZORVIK_BUILD_TYPE;
  return machine;
}

}  // namespace zorvik::bench
