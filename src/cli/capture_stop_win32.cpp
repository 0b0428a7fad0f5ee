#include <windows.h>

#include <atomic>
#include <csignal>
#include <cstdio>

#include "capture_stop.h"
#include "interrupt_note.h"

namespace zorvik::cli {
namespace {

std::atomic<CaptureSession*> gSession{nullptr};
std::atomic<int> gCaught{0};

// Runs on a thread of its own: the capture sees the stop within a poll of
// its port. Not handled, the event goes on to the handler before.
BOOL WINAPI OnConsoleEvent(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  CaptureSession* session = gSession.load();
  int none = 0;
  if (session == nullptr || !gCaught.compare_exchange_strong(none, SIGINT)) return FALSE;
  session->RequestStop();
  return TRUE;
}

}  // namespace

SignalStopsCapture::SignalStopsCapture(CaptureSession& session) {
  gCaught.store(0);
  gSession.store(&session);
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

SignalStopsCapture::~SignalStopsCapture() {
  SetConsoleCtrlHandler(OnConsoleEvent, FALSE);
  gSession.store(nullptr);
}

SignalStopsCapture::Held::Held() : session_(gSession.exchange(nullptr)) {}
SignalStopsCapture::Held::~Held() { gSession.store(session_); }

int SignalStopsCapture::Caught() { return gCaught.load(); }

// The exit status a console's Ctrl-C gives a program that does not handle it.
void EndBySignal(int /*signal*/) {
  std::fflush(nullptr);
  InterruptNote::WriteNow();
  ExitProcess(STATUS_CONTROL_C_EXIT);
}

}  // namespace zorvik::cli
