// What an interrupt, a terminate or a hang-up must not leave behind: a port
// in raw mode (a later run would take that for the port's own settings) and
// half-written temporary files.
#pragma once

namespace zorvik {

// Installs handlers for SIGINT, SIGTERM and SIGHUP that put back the settings
// of every port still open, release it, remove every temporary file still
// being written, and then end the process by the same signal, so that its
// parent sees it die of it (a shell reports 128 + the signal's number).
// Nothing on Windows, whose ports keep no settings to put back.
void CleanUpOnInterrupt();

}  // namespace zorvik
