#include "x_server.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace zorvik::app::testing {

struct XServer::Display {
  ::Display* x;
};

std::unique_ptr<XServer> XServer::Connect() {
  ::Display* x = XOpenDisplay(nullptr);
  if (x == nullptr) return nullptr;
  int event = 0;
  int error = 0;
  int major = 0;
  int minor = 0;
  if (!XTestQueryExtension(x, &event, &error, &major, &minor)) {
    XCloseDisplay(x);
    return nullptr;
  }
  return std::unique_ptr<XServer>(new XServer(new Display{x}));
}

XServer::~XServer() {
  XCloseDisplay(display_->x);
  delete display_;
}

void XServer::Click(QPoint at) {
  XTestFakeMotionEvent(display_->x, -1, at.x(), at.y(), CurrentTime);
  XTestFakeButtonEvent(display_->x, 1, True, CurrentTime);
  XTestFakeButtonEvent(display_->x, 1, False, CurrentTime);
}

void XServer::PressEscape() {
  const KeyCode key = XKeysymToKeycode(display_->x, XK_Escape);
  XTestFakeKeyEvent(display_->x, key, True, CurrentTime);
  XTestFakeKeyEvent(display_->x, key, False, CurrentTime);
}

void XServer::RequestClose(unsigned long window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display_->x, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = long(XInternAtom(display_->x, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display_->x, window, False, NoEventMask, &event);
}

void XServer::Sync() { XSync(display_->x, False); }

QSize XServer::ScreenSize() const {
  const int screen = DefaultScreen(display_->x);
  return {DisplayWidth(display_->x, screen), DisplayHeight(display_->x, screen)};
}

QRect XServer::WindowRect(unsigned long window) const {
  XWindowAttributes attributes{};
  XGetWindowAttributes(display_->x, window, &attributes);
  int x = 0;
  int y = 0;
  ::Window child = 0;
  XTranslateCoordinates(display_->x, window, DefaultRootWindow(display_->x), 0, 0, &x, &y, &child);
  return {x, y, attributes.width, attributes.height};
}

}  // namespace zorvik::app::testing
