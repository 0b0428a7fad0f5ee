// The arguments a program was started with, as the program's own text.
#pragma once

#include <string>
#include <vector>

namespace zorvik {

// The arguments after the program's name. On Windows they come from the
// wide command line, as UTF-8: main's argv is in the ANSI code page there,
// which loses every name outside it. Elsewhere they are argv's bytes.
std::vector<std::string> ProgramArguments(int argc, char** argv);

}  // namespace zorvik
