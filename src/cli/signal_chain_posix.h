// What a signal handler of ours does with a signal it does not keep: the
// handler that was there before has its turn, and then the program ends by
// the signal, as it would have without us. Only async-signal-safe calls.
#pragma once

#include <signal.h>

namespace zorvik::cli {

inline void PassSignalOn(int signal, const struct sigaction& before) {
  if (before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN &&
      (before.sa_flags & SA_SIGINFO) == 0) {
    before.sa_handler(signal);
  }
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

}  // namespace zorvik::cli
