#include <unistd.h>

#include <array>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "capture_stop.h"
#include "interrupt_note.h"
#include "signal_chain_posix.h"

namespace zorvik::cli {
namespace {

constexpr std::array kSignals{SIGINT, SIGTERM, SIGHUP};

std::atomic<CaptureSession*> gSession{nullptr};
volatile std::sig_atomic_t gCaught = 0;
std::array<struct sigaction, kSignals.size()> gBefore{};
std::array<bool, kSignals.size()> gInstalled{};

static_assert(std::atomic<CaptureSession*>::is_always_lock_free, "read by a signal handler");

std::size_t IndexOf(int signal) {
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    if (kSignals[i] == signal) return i;
  }
  return 0;
}

// Only an atomic store and what the handler before does: the program may
// be anywhere when the signal comes.
void OnSignal(int signal) {
  CaptureSession* session = gSession.load();
  if (session != nullptr && gCaught == 0) {
    gCaught = signal;
    session->RequestStop();
    return;
  }
  PassSignalOn(signal, gBefore[IndexOf(signal)]);
}

}  // namespace

SignalStopsCapture::SignalStopsCapture(CaptureSession& session) {
  gCaught = 0;
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  for (const int signal : kSignals) sigaddset(&action.sa_mask, signal);
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    gInstalled[i] = false;
    if (::sigaction(kSignals[i], nullptr, &gBefore[i]) != 0) continue;
    // A signal the program was started to ignore (nohup) stays ignored.
    if (gBefore[i].sa_handler == SIG_IGN) continue;
    gInstalled[i] = ::sigaction(kSignals[i], &action, nullptr) == 0;
  }
  gSession.store(&session);
}

SignalStopsCapture::~SignalStopsCapture() {
  gSession.store(nullptr);
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    if (gInstalled[i]) ::sigaction(kSignals[i], &gBefore[i], nullptr);
  }
}

SignalStopsCapture::Held::Held() : session_(gSession.exchange(nullptr)) {}
SignalStopsCapture::Held::~Held() { gSession.store(session_); }

int SignalStopsCapture::Caught() { return gCaught; }

void EndBySignal(int signal) {
  std::fflush(nullptr);
  InterruptNote::WriteNow();
  ::signal(signal, SIG_DFL);
  ::raise(signal);
  std::_Exit(128 + signal);
}

}  // namespace zorvik::cli
