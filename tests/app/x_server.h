// The test's own connection to the X server that the window is on, to act
// as the person at the desk does: real button and key presses through the
// server's test extension, the close request a window manager sends when the
// close box is clicked, and the window's place as the server has it.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <memory>

namespace zorvik::app::testing {

class XServer {
 public:
  // Nothing when DISPLAY names no server that has the test extension.
  static std::unique_ptr<XServer> Connect();
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  // In the server's pixels.
  void Click(QPoint at);
  void PressEscape();
  // What a window manager sends when the close box of `window` is clicked.
  void RequestClose(unsigned long window);
  // Returns once the server has taken everything sent so far.
  void Sync();

  QSize ScreenSize() const;
  // Where the server shows `window`, in the root window's pixels.
  QRect WindowRect(unsigned long window) const;

 private:
  struct Display;
  explicit XServer(Display* display) : display_(display) {}
  Display* display_;
};

}  // namespace zorvik::app::testing
