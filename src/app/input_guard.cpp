#include "input_guard.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QShortcut>
#include <QWidget>
#include <QWindow>

namespace zorvik::app {
namespace {

// The events that carry the person's intent; paints, timers and the window
// system's own notices are left alone.
bool IsInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
      return true;
    default:
      return false;
  }
}

}  // namespace

void InputGuard::Begin() {
  if (active_) return;
  active_ = true;
  QCoreApplication::instance()->installEventFilter(this);
}

void InputGuard::End() {
  if (!active_) return;
  // A round trip to the window system first, so that a click made just
  // before the end has arrived and is dropped with the rest.
  QGuiApplication::sync();
  QCoreApplication::instance()->removeEventFilter(this);
  active_ = false;
}

bool InputGuard::AimsAtWindow(QObject* receiver) const {
  if (window_ == nullptr) return false;
  if (auto* shortcut = qobject_cast<QShortcut*>(receiver)) {
    auto* owner = qobject_cast<QWidget*>(shortcut->parent());
    return owner != nullptr && owner->window() == window_;
  }
  if (auto* widget = qobject_cast<QWidget*>(receiver)) return widget->window() == window_;
  if (auto* window = qobject_cast<QWindow*>(receiver)) {
    return window == window_->windowHandle();
  }
  return false;
}

bool InputGuard::eventFilter(QObject* receiver, QEvent* event) {
  // The close box, like close(), reaches the window as a close of its native
  // window.
  if (event->type() == QEvent::Close) {
    if (window_ == nullptr || receiver != window_->windowHandle()) return false;
    event->ignore();  // refused, not done: the window stays
    return true;
  }
  return IsInput(event->type()) && AimsAtWindow(receiver);
}

}  // namespace zorvik::app
