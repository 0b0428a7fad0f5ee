// The test's own connection to the X server that the window is on, to act
// as the person at the desk does: real button, key and wheel presses
// through the server's test extension, the close request a window manager
// sends when the close box is clicked, and the window's place, frame and
// title as the server has them. And the window manager itself, a real one,
// under which focus, activation and frames behave as on a desktop.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <chrono>
#include <memory>
#include <string>

#include "temp_dir.h"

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
  // The key of `keySymbol` (an X keysym), with Control held when asked.
  void PressKey(unsigned long keySymbol, bool control = false);
  // One step of the wheel at `at`, away from the person when `up`.
  void Scroll(QPoint at, bool up, bool control);
  // What a window manager sends when the close box of `window` is clicked.
  void RequestClose(unsigned long window);
  // Returns once the server has taken everything sent so far.
  void Sync();

  QSize ScreenSize() const;
  // Where the server shows `window`, in the root window's pixels.
  QRect WindowRect(unsigned long window) const;
  // The window and the frame a window manager put round it, in the root
  // window's pixels; the window alone without one.
  QRect FrameRect(unsigned long window) const;
  // The title the window manager shows (_NET_WM_NAME, else WM_NAME).
  QString Title(unsigned long window) const;
  // Whether `window` has the keyboard's focus.
  bool HasFocus(unsigned long window) const;
  // Whether a window manager that says so manages the screen.
  bool HasWindowManager() const;

 private:
  struct Display;
  explicit XServer(Display* display) : display_(display) {}
  Display* display_;
};

// A window manager of the test's own, on the server DISPLAY names, with its
// configuration and files in a folder of its own. Stopped with the object.
class WindowManager {
 public:
  // Starts `program` and waits up to `limit` for it to manage the screen;
  // nothing, after a message on standard error, when it does not.
  static std::unique_ptr<WindowManager> Start(const std::string& program,
                                              std::chrono::milliseconds limit);
  ~WindowManager();
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;

 private:
  WindowManager() = default;
  zorvik::testing::TempDir home_;
  int pid_ = -1;
};

}  // namespace zorvik::app::testing
