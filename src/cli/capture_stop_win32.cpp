#include <windows.h>

#include <atomic>
#include <csignal>
#include <cstdio>

#include "capture_stop.h"
#include "interrupt_note.h"

namespace zorvik::cli {
namespace {

// Of the seconds the system grants a program whose console closes (five),
// what is given to the capture to stop and put its port back.
constexpr DWORD kClosingWaitMs = 4000;

std::atomic<CaptureSession*> gSession{nullptr};
std::atomic<int> gCaught{0};
// Set once the capture under way has ended, its port given back.
HANDLE gCaptureOver = CreateEventW(nullptr, TRUE, TRUE, nullptr);

bool IsClosing(DWORD event) {
  return event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT;
}

// Runs on a thread of its own: the capture sees the stop within a poll of
// its port. Not handled, the event goes on to the handler before. Closing
// the console, the system ends the program as soon as this returns, so it
// waits for the capture to have put its port back.
BOOL WINAPI OnConsoleEvent(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && !IsClosing(event)) return FALSE;
  CaptureSession* session = gSession.load();
  int none = 0;
  if (session == nullptr || !gCaught.compare_exchange_strong(none, SIGINT)) return FALSE;
  session->RequestStop();
  if (IsClosing(event) && gCaptureOver != nullptr)
    WaitForSingleObject(gCaptureOver, kClosingWaitMs);
  return TRUE;
}

}  // namespace

SignalStopsCapture::SignalStopsCapture(CaptureSession& session) {
  gCaught.store(0);
  if (gCaptureOver != nullptr) ResetEvent(gCaptureOver);
  gSession.store(&session);
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

SignalStopsCapture::~SignalStopsCapture() {
  SetConsoleCtrlHandler(OnConsoleEvent, FALSE);
  gSession.store(nullptr);
  if (gCaptureOver != nullptr) SetEvent(gCaptureOver);
}

// Windows has no handler that could remove a file half written: the files
// are finished, the stop then only keeps the phone's copy, and the program
// ends once the port is back.
SignalStopsCapture::Held::Held() : session_(nullptr) {}
SignalStopsCapture::Held::~Held() = default;

int SignalStopsCapture::Caught() { return gCaught.load(); }

// The exit status a console's Ctrl-C gives a program that does not handle it.
void EndBySignal(int /*signal*/) {
  std::fflush(nullptr);
  InterruptNote::WriteNow();
  if (gCaptureOver != nullptr) SetEvent(gCaptureOver);
  ExitProcess(STATUS_CONTROL_C_EXIT);
}

}  // namespace zorvik::cli
