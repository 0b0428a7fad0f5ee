#include "input_guard.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QShortcut>
#include <QWidget>
#include <algorithm>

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

void InputGuard::Begin(std::vector<QObject*> passes) {
  passes_ = std::move(passes);
  if (active_) return;
  active_ = true;
  QCoreApplication::instance()->installEventFilter(this);
}

void InputGuard::End() {
  if (!active_) return;
  // A round trip to the window system first, so that what was done just
  // before the end has arrived and is dropped with the rest: a late "Стоп"
  // or Esc must not start a capture or close the window.
  passes_.clear();
  QGuiApplication::sync();
  QCoreApplication::instance()->removeEventFilter(this);
  active_ = false;
}

// The native window hands its input on to the widgets, and is let through:
// what counts is the widget or shortcut it reaches.
bool InputGuard::Dropped(QObject* receiver) const {
  if (window_ == nullptr) return false;
  if (std::find(passes_.begin(), passes_.end(), receiver) != passes_.end()) return false;
  if (auto* shortcut = qobject_cast<QShortcut*>(receiver)) {
    auto* owner = qobject_cast<QWidget*>(shortcut->parent());
    return owner != nullptr && owner->window() == window_;
  }
  if (auto* widget = qobject_cast<QWidget*>(receiver)) return widget->window() == window_;
  return false;
}

bool InputGuard::eventFilter(QObject* receiver, QEvent* event) {
  return IsInput(event->type()) && Dropped(receiver);
}

}  // namespace zorvik::app
