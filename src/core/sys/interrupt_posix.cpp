#include "sys/interrupt_posix.h"

#include <limits.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <csignal>
#include <cstring>
#include <vector>

#include "sys/interrupt.h"

namespace zorvik {
namespace posix {
namespace {

struct PortSlot {
  std::atomic<int> fd{-1};
  termios original{};
};

struct TempSlot {
  std::atomic<bool> live{false};
  char path[PATH_MAX] = {};
};

// A capture holds one port; a command line writes one file at a time.
std::array<PortSlot, 4> gPorts;
std::array<TempSlot, 4> gTemps;

static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
              "the signal handler reads these slots");

void PutPortsBack() {
  for (PortSlot& slot : gPorts) {
    const int fd = slot.fd.load();
    if (fd < 0) continue;
    ::tcsetattr(fd, TCSANOW, &slot.original);
    ::ioctl(fd, TIOCNXCL);
    ::close(fd);  // the lock on it goes with it
  }
}

void RemoveTempFiles() {
  for (TempSlot& slot : gTemps) {
    if (slot.live.load()) ::unlink(slot.path);
  }
}

std::vector<int> MakeEndingSignals() {
  std::vector<int> signals{SIGINT,    SIGTERM, SIGHUP,  SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM,
                           SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGIO,   SIGPWR,  SIGSTKFLT};
  // Numbered at run time: the C library keeps the first few for itself.
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) signals.push_back(signal);
  return signals;
}

void OnFatalSignal(int signal) {
  const int savedErrno = errno;
  PutPortsBack();
  RemoveTempFiles();
  errno = savedErrno;
  // The default action, once this handler returns and the signal is
  // unblocked: the process ends by it.
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

}  // namespace

void WatchPort(int fd, const termios& original) {
  for (PortSlot& slot : gPorts) {
    if (slot.fd.load() >= 0) continue;
    slot.original = original;
    slot.original.c_cflag &= ~static_cast<tcflag_t>(HUPCL);  // as ClosePort puts it back
    slot.fd.store(fd);
    return;
  }
}

void ForgetPort(int fd) {
  for (PortSlot& slot : gPorts) {
    if (slot.fd.load() == fd) slot.fd.store(-1);
  }
}

void WatchTempFile(const std::string& path) {
  if (path.size() >= PATH_MAX) return;
  for (TempSlot& slot : gTemps) {
    if (slot.live.load()) continue;
    std::memcpy(slot.path, path.c_str(), path.size() + 1);
    slot.live.store(true);
    return;
  }
}

void ForgetTempFile(const std::string& path) {
  for (TempSlot& slot : gTemps) {
    if (slot.live.load() && path == slot.path) slot.live.store(false);
  }
}

std::span<const int> EndingSignals() {
  static const std::vector<int> signals = MakeEndingSignals();
  return signals;
}

InterruptsHeld::InterruptsHeld() {
  sigset_t held;
  sigemptyset(&held);
  for (const int signal : EndingSignals()) sigaddset(&held, signal);
  pthread_sigmask(SIG_BLOCK, &held, &before_);
}

InterruptsHeld::~InterruptsHeld() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }

}  // namespace posix

void CleanUpOnInterrupt() {
  struct sigaction action {};
  action.sa_handler = posix::OnFatalSignal;
  sigemptyset(&action.sa_mask);
  // While one of them is handled the others wait, so the slots are gone
  // through once.
  for (const int signal : posix::EndingSignals()) sigaddset(&action.sa_mask, signal);
  for (const int signal : posix::EndingSignals()) {
    // A signal the process was started to ignore (nohup) stays ignored.
    struct sigaction before {};
    if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    sigaction(signal, &action, nullptr);
  }
}

}  // namespace zorvik
