// The handler only writes a byte into a pipe; the event loop, which watches
// the pipe's other end, does the rest outside the handler, where quitting is
// safe.
#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <csignal>

#include "quit_on_signal.h"

namespace zorvik::app {
namespace {

constexpr std::array kSignals{SIGTERM, SIGHUP};

int gWriteEnd = -1;

void OnSignal(int /*signal*/) {
  const int savedErrno = errno;
  const char byte = 1;
  static_cast<void>(::write(gWriteEnd, &byte, 1));  // a full pipe already has its wake-up
  errno = savedErrno;
}

}  // namespace

struct QuitOnSignal::State {
  int pipe[2] = {-1, -1};
  std::unique_ptr<QSocketNotifier> notifier;
  std::array<struct sigaction, kSignals.size()> before{};
};

QuitOnSignal::QuitOnSignal() : state_(std::make_unique<State>()) {
  if (::pipe2(state_->pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  gWriteEnd = state_->pipe[1];
  state_->notifier = std::make_unique<QSocketNotifier>(state_->pipe[0], QSocketNotifier::Read);
  const int readEnd = state_->pipe[0];
  QObject::connect(state_->notifier.get(), &QSocketNotifier::activated, [readEnd] {
    char bytes[16];
    while (::read(readEnd, bytes, sizeof bytes) > 0) {
    }
    // Not quit(): that asks the window to close, which a window that
    // refuses (a box of its own open) would turn into a lost request.
    QCoreApplication::exit(0);
  });
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    sigaction(kSignals[i], &action, &state_->before[i]);
  }
}

QuitOnSignal::~QuitOnSignal() {
  if (state_->pipe[0] < 0) return;
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    sigaction(kSignals[i], &state_->before[i], nullptr);
  }
  state_->notifier.reset();
  gWriteEnd = -1;
  ::close(state_->pipe[0]);
  ::close(state_->pipe[1]);
}

}  // namespace zorvik::app
