// Ctrl-C, a `kill` or a closed terminal during a capture: the capture is
// asked to stop (CaptureSession::RequestStop), ends "stopped" with its port
// put back by the port itself and the phone's copy kept, and the program
// then ends by the signal (EndBySignal), as it always has. A second signal,
// one that comes while files are written, or one outside a capture takes
// the emergency way of sys/interrupt.h and the series' note at once.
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
  // program at once, and so removes what is half written.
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
