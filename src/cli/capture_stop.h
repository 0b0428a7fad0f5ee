// Ctrl-C, a `kill`, a closed terminal or any other signal that ends a
// program during a capture: the capture is asked to stop
// (CaptureSession::RequestStop), ends "stopped" with its port put back by
// the port itself and the phone's copy kept, and the program then ends by
// the signal (EndBySignal), as it always has. On POSIX a second signal, one
// that comes while files are written, or one outside a capture takes the
// emergency way of sys/interrupt.h and the series' note at once. On
// Windows Ctrl-C, Ctrl-Break and a console that closes stop the capture
// the same way; while files are written they are finished first.
// One implementation per platform (capture_stop_posix.cpp, _win32.cpp).
#pragma once

#include "phone/capture_session.h"

namespace zorvik::cli {

class SignalStopsCapture {
 public:
  explicit SignalStopsCapture(CaptureSession& session);
  // Puts back the handling there was before.
  ~SignalStopsCapture();
  SignalStopsCapture(const SignalStopsCapture&) = delete;
  SignalStopsCapture& operator=(const SignalStopsCapture&) = delete;

  // While a Held lives (the capture's files are written), a signal ends the
  // program at once, and so removes what is half written (POSIX).
  class Held {
   public:
    Held();
    ~Held();
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

   private:
    CaptureSession* session_;
  };

  // The signal that asked the capture to stop; 0 while none did.
  static int Caught();
};

// Ends the program as `signal` would have: the series' note first, then the
// signal's own end (on Windows, the exit of a console's Ctrl-C).
[[noreturn]] void EndBySignal(int signal);

}  // namespace zorvik::cli
