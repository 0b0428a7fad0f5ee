// The Windows side of interrupt.h: what the console's handler finds to put
// back when Ctrl-C, Ctrl-Break or a closing console ends the program outside
// a capture (a probe, the moment between two captures of a series; a
// capture itself is stopped by the command line's own handler, which comes
// first and lets its port put itself back).
//
// The handler runs on a thread of its own while the program goes on, so it
// reads only fixed slots that are filled before they are marked live.
#pragma once

#include <windows.h>

namespace zorvik::win32 {

// A port in the line's settings, and the settings it had before. At most a
// few ports are watched at once; past that a port is simply not put back.
void WatchPort(HANDLE port, const DCB& found, const COMMTIMEOUTS& foundTimeouts);
void ForgetPort(HANDLE port);

}  // namespace zorvik::win32
