/*
 * Copies argv past the program's name; an argc of 0 gives an empty list.
 */
#include "sys/program_arguments.h"

namespace zorvik {

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  if (argc < 1) return {};
  return {argv + 1, argv + argc};
}

}  // namespace zorvik
