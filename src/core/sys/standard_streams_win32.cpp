#include <io.h>
#include <stdio.h>
#include <windows.h>

#include "sys/standard_streams.h"

namespace zorvik {
namespace {

bool gOutputWasClosed = false;

// No handle behind the stream: a program started without it.
bool IsClosed(FILE* stream) {
  const int fd = _fileno(stream);
  return fd < 0 || _get_osfhandle(fd) < 0;
}

}  // namespace

// A Windows handle never takes the number of a missing stream, so nothing
// can go astray; the streams only get a place to write to, so that their
// writes succeed and go nowhere, as on POSIX.
void PrepareStandardStreams() {
  if (IsClosed(stdin)) freopen("NUL", "r", stdin);
  if (IsClosed(stdout)) {
    gOutputWasClosed = true;
    freopen("NUL", "w", stdout);
  }
  if (IsClosed(stderr)) freopen("NUL", "w", stderr);
}

bool StandardOutputWasClosed() { return gOutputWasClosed; }

}  // namespace zorvik
