// What a signal that ends the program must not leave behind: a port in raw
// mode (a later run would take that for the port's own settings) and
// half-written temporary files.
#pragma once

namespace zorvik {

// Installs handlers for every signal that ends a program by default and can
// be caught (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1 and the rest:
// posix::EndingSignals) that put back the settings of every port still
// open, release it, remove every temporary file still being written, and
// then end the process by the same signal, so that its parent sees it die
// of it (a shell reports 128 + the signal's number). A signal the process
// was started to ignore stays ignored. On Windows, Ctrl-C, Ctrl-Break and a
// closing console put back the settings of every port still open before
// the system ends the program (a capture's own handler, which comes first,
// stops the capture instead).
void CleanUpOnInterrupt();

}  // namespace zorvik
