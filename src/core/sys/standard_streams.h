// Standard input, output and error made safe to count on, first thing in a
// command-line program. Started with one of them closed (`2>&-`), a program
// would hand that descriptor to the next file it opens, a serial port among
// them, and what it writes for the person would go down the cable. One
// implementation per platform (standard_streams_posix.cpp, _win32.cpp).
#pragma once

namespace zorvik {

// Puts the null device on each of the three that is closed, and remembers
// which were; on POSIX a write to a closed pipe then fails with EPIPE, as
// any failed write does, instead of ending the program by SIGPIPE. Once, at
// the start of main, before anything is opened.
void PrepareStandardStreams();

// Whether standard output was closed when the program started: what it
// writes there goes nowhere, and a picture must not.
bool StandardOutputWasClosed();

}  // namespace zorvik
