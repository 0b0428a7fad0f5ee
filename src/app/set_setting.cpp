// zorvik-setting FILE SECTION KEY VALUE: sets one key of a settings file and
// keeps the rest, as the window does at exit. Scripts point the window at a
// port with it.
#include <cstdio>

#include "settings/profile.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: zorvik-setting FILE SECTION KEY VALUE\n");
    return 2;
  }
  if (!zorvik::WriteProfileString(argv[2], argv[3], argv[4], argv[1])) {
    std::fprintf(stderr, "zorvik-setting: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
