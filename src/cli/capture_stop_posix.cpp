/*
 * Turns the first signal of a capture into a stop request and passes others on to the handling
 * there was before. The session pointer is the switch: set last on construction and cleared first
 * on destruction, so OnSignal sees one only while its chain is installed.
 */
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "capture_stop.h"
#include "interrupt_note.h"
#include "signal_chain_posix.h"

namespace zorvik::cli {
namespace {

std::atomic<CaptureSession*> gSession{nullptr};
volatile std::sig_atomic_t gCaught = 0;
SignalChain gChain;

static_assert(std::atomic<CaptureSession*>::is_always_lock_free, "read by a signal handler");

// Only an atomic store and what the handler before does: the program may
// be anywhere when the signal comes.
void OnSignal(int signal) {
  CaptureSession* session = gSession.load();
  if (session != nullptr && gCaught == 0) {
    gCaught = signal;
    session->RequestStop();
    return;
  }
  gChain.PassOn(signal);
}

}  // namespace

SignalStopsCapture::SignalStopsCapture(CaptureSession& session) {
  gCaught = 0;
  gChain.Install(OnSignal);
  gSession.store(&session);
}

SignalStopsCapture::~SignalStopsCapture() {
  gSession.store(nullptr);
  gChain.Restore();
}

// With the pointer taken out, OnSignal passes signals on.
SignalStopsCapture::Held::Held() : session_(gSession.exchange(nullptr)) {}
SignalStopsCapture::Held::~Held() { gSession.store(session_); }

int SignalStopsCapture::Caught() { return gCaught; }

void EndBySignal(int signal) {
  std::fflush(nullptr);
  InterruptNote::WriteNow();
  ::signal(signal, SIG_DFL);
  ::raise(signal);
  // Reached only if raise returns, as with a blocked signal; SIGINT gives 130.
  std::_Exit(128 + signal);
}

}  // namespace zorvik::cli
