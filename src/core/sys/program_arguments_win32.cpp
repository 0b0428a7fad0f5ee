#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <memory>

#include "sys/program_arguments.h"
#include "sys/wide_text_win32.h"

namespace zorvik {
namespace {

struct LocalFreer {
  void operator()(LPWSTR* memory) const { LocalFree(memory); }
};

}  // namespace

// Split by the system, with the rules for quotes and backslashes that argv
// follows too.
std::vector<std::string> ProgramArguments(int /*argc*/, char** /*argv*/) {
  int count = 0;
  const std::unique_ptr<LPWSTR, LocalFreer> split(CommandLineToArgvW(GetCommandLineW(), &count));
  std::vector<std::string> args;
  for (int i = 1; split && i < count; ++i) args.push_back(WideToUtf8(split.get()[i]));
  return args;
}

}  // namespace zorvik
