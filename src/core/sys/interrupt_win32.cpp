#include "sys/interrupt.h"

namespace zorvik {

// A console's Ctrl+C ends the process, and the system closes its handles;
// a Windows port keeps no settings of its own to put back.
void CleanUpOnInterrupt() {}

}  // namespace zorvik
