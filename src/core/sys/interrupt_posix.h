// The POSIX side of interrupt.h: what the signal handler finds to clean up.
//
// The handler may run between any two instructions of the program, so it
// reads only fixed slots that are filled before they are marked live, and
// makes only async-signal-safe calls (tcsetattr, close, unlink). A slot is
// marked live after what it describes exists and dead before it is undone,
// so the handler at worst repeats a step that was about to happen anyway.
#pragma once

#include <signal.h>
#include <termios.h>

#include <string>

namespace zorvik::posix {

// A port open in raw mode and the settings to put back. At most a few ports
// are watched at once; past that a port is simply not put back on a signal.
void WatchPort(int fd, const termios& original);
void ForgetPort(int fd);

// A temporary file that exists until it is renamed or removed.
void WatchTempFile(const std::string& path);
void ForgetTempFile(const std::string& path);

// Holds the interrupt signals back for its lifetime, for a step whose
// slot must be filled in the same breath (a file created and watched).
class InterruptsHeld {
 public:
  InterruptsHeld();
  ~InterruptsHeld();
  InterruptsHeld(const InterruptsHeld&) = delete;
  InterruptsHeld& operator=(const InterruptsHeld&) = delete;

 private:
  sigset_t before_{};
};

}  // namespace zorvik::posix
