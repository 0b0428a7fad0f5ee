// A terminate or a hang-up (a session ending, `kill`) closes the window as
// its close box would: the event loop ends and the window writes its
// settings on the way out, instead of the process dying with them unsaved.
#pragma once

#include <memory>

namespace zorvik::app {

class QuitOnSignal {
 public:
  // Needs a QCoreApplication. From now on SIGTERM and SIGHUP end its event
  // loop at once; the window stops a capture under way as it goes. Nothing
  // on Windows, where a window gets no such signals.
  QuitOnSignal();
  // Puts the earlier handlers back.
  ~QuitOnSignal();
  QuitOnSignal(const QuitOnSignal&) = delete;
  QuitOnSignal& operator=(const QuitOnSignal&) = delete;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace zorvik::app
