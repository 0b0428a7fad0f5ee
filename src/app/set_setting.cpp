// zorvik-setting FILE SECTION KEY VALUE: sets one key of a settings file and
// keeps the rest, as the window does at exit. Scripts point the window at a
// port with it.
#include <cstdio>

#include "settings/profile.h"
#include "sys/program_arguments.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args = zorvik::ProgramArguments(argc, argv);
  if (args.size() != 4) {
    std::fprintf(stderr, "usage: zorvik-setting FILE SECTION KEY VALUE\n");
    return 2;
  }
  if (const std::optional<zorvik::Error> error =
          zorvik::WriteProfileString(args[1], args[2], args[3], args[0])) {
    std::fprintf(stderr, "zorvik-setting: %s\n", error->text.c_str());
    return 1;
  }
  return 0;
}
