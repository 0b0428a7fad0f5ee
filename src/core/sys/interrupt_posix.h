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

#include <span>
#include <string>

namespace zorvik::posix {

// The signals that end a program by default and can be caught, and come
// from outside (a key, `kill`, a closed terminal, a timer, a limit): SIGINT,
// SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF,
// SIGXCPU, SIGXFSZ, SIGIO, SIGPWR, SIGSTKFLT and the real-time signals.
// SIGPIPE is not among them: the command line ignores it and takes EPIPE
// for a write error. The faults (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT,
// SIGTRAP, SIGSYS) are left to the debugger and the sanitizers: a program
// that faults can't be trusted to stop its capture.
std::span<const int> EndingSignals();

// A port open in raw mode and the settings to put back. At most a few ports
// are watched at once; past that a port is simply not put back on a signal.
void WatchPort(int fd, const termios& original);
void ForgetPort(int fd);

// A temporary file that exists until it is renamed or removed.
void WatchTempFile(const std::string& path);
void ForgetTempFile(const std::string& path);

// Holds the ending signals back for its lifetime, for a step whose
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
