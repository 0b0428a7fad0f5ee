/*
 * Input goes out through the XTest extension and window facts come back through Xlib queries, on
 * one connection that an XServer owns from Connect to its destructor. The input calls only queue
 * requests in Xlib's buffer, so a caller that needs them taken by the server calls Sync
 * afterwards. WindowManager::Start spawns a program, polls HasWindowManager over a connection of
 * its own, and returns an object whose destructor stops that process.
 */
#include "x_server.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

extern char** environ;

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
  // Without XTest no press could be faked, so the open connection is closed here, before any
  // XServer exists to own it.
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

// The pointer has to move first, since a faked button event carries no position and lands wherever
// the pointer is. Screen -1 means the one the pointer is already on.
void XServer::Click(QPoint at) {
  XTestFakeMotionEvent(display_->x, -1, at.x(), at.y(), CurrentTime);
  XTestFakeButtonEvent(display_->x, 1, True, CurrentTime);
  XTestFakeButtonEvent(display_->x, 1, False, CurrentTime);
}

void XServer::PressEscape() { PressKey(XK_Escape); }

// Control goes down before the key and up after it, so the key's press and release both carry the
// modifier and none stays held for later input. Keycodes come from the server's current keyboard
// mapping; Shift is not added for symbols that need it.
void XServer::PressKey(unsigned long keySymbol, bool control) {
  const KeyCode controlKey = XKeysymToKeycode(display_->x, XK_Control_L);
  const KeyCode key = XKeysymToKeycode(display_->x, keySymbol);
  if (control) XTestFakeKeyEvent(display_->x, controlKey, True, CurrentTime);
  XTestFakeKeyEvent(display_->x, key, True, CurrentTime);
  XTestFakeKeyEvent(display_->x, key, False, CurrentTime);
  if (control) XTestFakeKeyEvent(display_->x, controlKey, False, CurrentTime);
}

void XServer::Scroll(QPoint at, bool up, bool control) {
  const KeyCode controlKey = XKeysymToKeycode(display_->x, XK_Control_L);
  XTestFakeMotionEvent(display_->x, -1, at.x(), at.y(), CurrentTime);
  if (control) XTestFakeKeyEvent(display_->x, controlKey, True, CurrentTime);
  // X gives the wheel as buttons 4 (up) and 5 (down).
  const unsigned button = up ? 4 : 5;
  XTestFakeButtonEvent(display_->x, button, True, CurrentTime);
  XTestFakeButtonEvent(display_->x, button, False, CurrentTime);
  if (control) XTestFakeKeyEvent(display_->x, controlKey, False, CurrentTime);
}

void XServer::RequestClose(unsigned long window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display_->x, "WM_PROTOCOLS", False);
  // Format 32 makes Xlib read the data as longs: the protocol's atom first, then its timestamp.
  event.xclient.format = 32;
  event.xclient.data.l[0] = long(XInternAtom(display_->x, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server sends the event to the client that created the window.
  XSendEvent(display_->x, window, False, NoEventMask, &event);
}

void XServer::Sync() { XSync(display_->x, False); }

QSize XServer::ScreenSize() const {
  const int screen = DefaultScreen(display_->x);
  return {DisplayWidth(display_->x, screen), DisplayHeight(display_->x, screen)};
}

// The attributes' own x and y are relative to the parent, which may be a frame, so the window's
// origin (0, 0) is translated to the root instead. The size excludes the border.
QRect XServer::WindowRect(unsigned long window) const {
  XWindowAttributes attributes{};
  XGetWindowAttributes(display_->x, window, &attributes);
  int x = 0;
  int y = 0;
  ::Window child = 0;
  XTranslateCoordinates(display_->x, window, DefaultRootWindow(display_->x), 0, 0, &x, &y, &child);
  return {x, y, attributes.width, attributes.height};
}

// A window manager parents a window into a frame of its own: the frame is
// the root window's child on the way up.
QRect XServer::FrameRect(unsigned long window) const {
  ::Window current = window;
  for (;;) {
    ::Window root = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    // Each pass climbs one level and stops at the root's child. A failed query ends the climb at
    // the last window reached.
    if (XQueryTree(display_->x, current, &root, &parent, &children, &count) == 0) break;
    if (children != nullptr) XFree(children);
    if (parent == root || parent == 0) break;
    current = parent;
  }
  return WindowRect(current);
}

namespace {

// A property's bytes, empty when the window has none.
std::string Property(::Display* x, ::Window window, const char* name, Atom type) {
  Atom actualType = 0;
  int format = 0;
  unsigned long items = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  const Atom atom = XInternAtom(x, name, False);
  // The length limit counts 32-bit units, so up to 262144 bytes are asked for. A property of
  // another type than requested yields no items, and so an empty string.
  if (XGetWindowProperty(x, window, atom, 0, 1 << 16, False, type, &actualType, &format, &items,
                         &after, &data) != Success ||
      data == nullptr) {
    return {};
  }
  // For text the format is 8, so 12 items make 12 bytes. The copy is taken before Xlib's buffer is
  // freed.
  std::string bytes(reinterpret_cast<const char*>(data), items * std::size_t(format / 8));
  XFree(data);
  return bytes;
}

}  // namespace

QString XServer::Title(unsigned long window) const {
  const std::string utf8 =
      Property(display_->x, window, "_NET_WM_NAME", XInternAtom(display_->x, "UTF8_STRING", False));
  if (!utf8.empty()) return QString::fromStdString(utf8);
  return QString::fromLatin1(Property(display_->x, window, "WM_NAME", XA_STRING));
}

bool XServer::HasFocus(unsigned long window) const {
  ::Window focus = 0;
  int revert = 0;
  XGetInputFocus(display_->x, &focus, &revert);
  // Only an exact match counts: focus on a child or on the surrounding frame gives false.
  return focus == window;
}

bool XServer::HasWindowManager() const {
  XSync(display_->x, False);
  return !Property(display_->x, DefaultRootWindow(display_->x), "_NET_SUPPORTING_WM_CHECK",
                   XA_WINDOW)
              .empty();
}

std::unique_ptr<WindowManager> WindowManager::Start(const std::string& program,
                                                    std::chrono::milliseconds limit) {
  std::unique_ptr<XServer> x = XServer::Connect();
  if (x == nullptr) {
    std::fprintf(stderr, "no X server for the window manager\n");
    return nullptr;
  }
  std::unique_ptr<WindowManager> manager(new WindowManager);
  // Its settings, caches and logs stay in the test's folder.
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view text = *entry;
    // HOME and the XDG variables are left out so that the ones added below are the sole entries;
    // the rest, DISPLAY included, passes through.
    if (!text.starts_with("HOME=") && !text.starts_with("XDG_")) environment.emplace_back(text);
  }
  const std::string home = manager->home_.Path().string();
  for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"}) {
    environment.push_back(std::string(name) + "=" + home);
  }
  std::vector<char*> envp;
  // These pointers reach into the strings of `environment`, which must not change until the spawn
  // is done.
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::string path = program;
  std::string sessionless = "--sm-disable";
  char* argv[] = {path.data(), sessionless.data(), nullptr};
  pid_t pid = -1;
  // posix_spawn does not search PATH, and it returns the error number rather than setting errno.
  if (const int error = posix_spawn(&pid, argv[0], nullptr, nullptr, argv, envp.data());
      error != 0) {
    std::fprintf(stderr, "can't start %s: %s\n", program.c_str(), std::strerror(error));
    return nullptr;
  }
  // Stored before the wait, so that giving up below destroys the manager and thereby stops the
  // process.
  manager->pid_ = pid;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!x->HasWindowManager()) {
    if (std::chrono::steady_clock::now() > deadline) {
      std::fprintf(stderr, "%s did not take the screen\n", program.c_str());
      return nullptr;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return manager;
}

WindowManager::~WindowManager() {
  // The pid stays -1 when nothing was spawned, and kill with -1 would signal every process it may
  // reach.
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  int status = 0;
  // Waiting reaps the child and ensures it has ended before home_ is destroyed; a wait interrupted
  // by a signal is repeated.
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace zorvik::app::testing
