// Our handler on the signals that end the program, chained to what was there
// before: the handler that was there has its turn when ours lets a signal go,
// and then the program ends by the signal, as it would have without us.
#pragma once

#include <signal.h>

#include <array>
#include <cstddef>

#include "sys/interrupt_posix.h"

namespace zorvik::cli {

// Only async-signal-safe calls: what `before` would do, then the signal's own end.
inline void PassSignalOn(int signal, const struct sigaction& before) {
  if (before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN &&
      (before.sa_flags & SA_SIGINFO) == 0) {
    before.sa_handler(signal);
  }
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

// Lives as long as the program (a signal handler reads it), one for each of
// our handlers.
class SignalChain {
 public:
  // `handler` on every ending signal (posix::EndingSignals), each held back
  // while it runs, but for those the program was started to ignore (nohup,
  // a job in the background of a shell), which stay ignored.
  void Install(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    for (const int signal : posix::EndingSignals()) sigaddset(&action.sa_mask, signal);
    for (const int signal : posix::EndingSignals()) {
      const auto at = static_cast<std::size_t>(signal);
      installed_[at] = false;
      if (::sigaction(signal, nullptr, &before_[at]) != 0) continue;
      if (before_[at].sa_handler == SIG_IGN) continue;
      installed_[at] = ::sigaction(signal, &action, nullptr) == 0;
    }
  }

  // Puts back what was there before.
  void Restore() {
    for (const int signal : posix::EndingSignals()) {
      const auto at = static_cast<std::size_t>(signal);
      if (installed_[at]) ::sigaction(signal, &before_[at], nullptr);
      installed_[at] = false;
    }
  }

  // For the handler, with a signal it does not keep.
  void PassOn(int signal) const { PassSignalOn(signal, before_[static_cast<std::size_t>(signal)]); }

 private:
  std::array<struct sigaction, NSIG> before_{};
  std::array<bool, NSIG> installed_{};
};

}  // namespace zorvik::cli
