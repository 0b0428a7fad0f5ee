// The virtual phone's end of the cable: a pseudo-terminal whose other end a
// client opens as its serial port, and the loop that carries the model's
// answers to it.
//
// Principles of operation. Both ends are put in raw mode, so no byte is
// echoed, translated or held for a line. The server keeps the terminal's own
// end (the slave) open as well: without that the master reports a hang-up
// whenever no client has the port open, and the terminal settings fall back
// to their defaults, so a client could not close the port and open it again.
// Output is written without blocking, held back to the line rate when one
// is given, and each answer's delay runs from the moment everything before
// it has gone out. A pulled cable closes both ends once the client has read
// what went before, which the client sees as a device that is gone.
#pragma once

#include <cstdint>
#include <string>

#include "vphone/phone_model.h"

namespace zorvik::vphone {

struct ServeOptions {
  std::string linkPath;  // empty: no symbolic link
  std::string logPath;   // empty: no log of the lines received
  std::uint32_t baud = 0;
};

// Prints the terminal's path on the first line of standard output, then
// answers until SIGTERM, SIGINT or SIGHUP, until the reader of standard
// output (a pipe or a terminal) goes away, or until the model pulls the
// cable. Returns the exit status: 0 then, 1 when the terminal, the link or
// the log can't be set up (reported on standard error with the OS's reason).
int ServePhone(PhoneModel& phone, const ServeOptions& options);

}  // namespace zorvik::vphone
