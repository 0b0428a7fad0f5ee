// What the person does to the window while it is busy is dropped, not kept
// for later: a click on "Выход" or Esc made during a capture must not close
// the window once the capture is over, nor a click on "Снимок..." start a
// second one. The window's own repaints still go through.
#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace zorvik::app {

class InputGuard final : public QObject {
 public:
  explicit InputGuard(QWidget& window) : window_(&window) {}

  // From now on input aimed at the window (its controls, its shortcuts, its
  // close box) is dropped; boxes of their own still take theirs.
  void Begin();
  // Drops what the window system still holds of the busy time, then lets
  // input through again.
  void End();

  bool Active() const { return active_; }

 protected:
  bool eventFilter(QObject* receiver, QEvent* event) override;

 private:
  bool AimsAtWindow(QObject* receiver) const;

  QPointer<QWidget> window_;
  bool active_ = false;
};

}  // namespace zorvik::app
