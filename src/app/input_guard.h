// What the person does to the window while captures run is dropped, not
// kept for later: a click on "Выход" or "Открыть ..." made during a capture
// must not take effect once it is over. What stops the captures (the
// capture button, which reads "Стоп" then, and Esc) still goes through, and
// so do the window's own repaints and its close box, which the window
// answers itself.
#pragma once

#include <QObject>
#include <QPointer>
#include <vector>

class QWidget;

namespace zorvik::app {

class InputGuard final : public QObject {
 public:
  explicit InputGuard(QWidget& window) : window_(&window) {}

  // From now on input aimed at the window (its controls, its shortcuts) is
  // dropped, but for `passes` (widgets or shortcuts of the window); boxes
  // of their own still take theirs.
  void Begin(std::vector<QObject*> passes);
  // Drops what the window system still holds of the busy time, the passes'
  // input too, then lets input through again.
  void End();

 protected:
  bool eventFilter(QObject* receiver, QEvent* event) override;

 private:
  bool Dropped(QObject* receiver) const;

  QPointer<QWidget> window_;
  std::vector<QObject*> passes_;
  bool active_ = false;
};

}  // namespace zorvik::app
