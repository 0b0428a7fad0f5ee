/*
 * Shows a picture enlarged by whole steps in a window of its own, kept on the screen's free area
 * when it is placed. The zoom is not stored: it is worked out from the window's size, so changing
 * the zoom means resizing, and painting, title and steps follow from that. Open and ZoomBy place
 * the window through Show, which may have to leave the final fit to a later move or resize event,
 * once the real frame is known.
 */
#include "zoom_window.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QShortcut>
#include <QWheelEvent>
#include <algorithm>

#include "frame/frame.h"
#include "screen_place.h"
#include "window_texts.h"

namespace zorvik::app {
namespace {

// Between the main window and the zoom window beside it.
constexpr int kGap = 8;
// A wheel's step, in eighths of a degree.
constexpr int kWheelStep = 120;

}  // namespace

// The views point into temporaries that live until the whole return expression ends.
QString ZoomTitle(int zoom) {
  return QText(WindowText::kZoomTitle, {Text(WindowText::kCaption), std::to_string(zoom)});
}

ZoomWindow::ZoomWindow(QWidget* owner) : QWidget(owner, Qt::Window), menu_(new QMenu(this)) {
  setObjectName(QStringLiteral("ZoomWindow"));
  // Qt no longer clears the background for us, so paintEvent must cover every pixel.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setBackgroundRole(QPalette::Dark);
  setFocusPolicy(Qt::StrongFocus);
  setMinimumSize(kFrameWidth, kFrameHeight);
  QAction* copy = menu_->addAction(QText(WindowText::kCopy));
  copy->setShortcut(QKeySequence::Copy);
  connect(copy, &QAction::triggered, this, [this] { CopyImage(); });
  // The action's shortcut belongs to a popup menu and mainly shows the key there; this one makes
  // it work while the menu is closed.
  connect(new QShortcut(QKeySequence::Copy, this), &QShortcut::activated, this,
          [this] { CopyImage(); });
  UpdateTitle();
}

void ZoomWindow::SetImage(const QImage& image) {
  // update() only schedules a repaint, so pictures set in quick succession may share one.
  image_ = image;
  update();
}

// Whole divisions, the tighter side deciding: an area 3.9 frames wide and 2.5 high gives 2. A
// smaller area still gives kMinZoom.
int ZoomWindow::ZoomFor(QSize area) {
  return std::max(kMinZoom, std::min(area.width() / kFrameWidth, area.height() / kFrameHeight));
}

int ZoomWindow::Zoom() const { return ZoomFor(size()); }

namespace {

// What a window's frame adds to it; nothing before the window system has said.
QSize FrameOf(const QWidget& window) {
  return (window.frameGeometry().size() - window.size()).expandedTo(QSize(0, 0));
}

bool Known(QSize frame) { return frame.width() > 0 || frame.height() > 0; }

}  // namespace

QSize ZoomWindow::FrameExtra() const {
  const QSize own = FrameOf(*this);
  return Known(own) || parentWidget() == nullptr ? own : FrameOf(*parentWidget());
}

QRect ZoomWindow::Available() const {
  // Until it is shown, the window counts as being on its owner's screen, beside which it will
  // open.
  const QWidget* near = isVisible() || parentWidget() == nullptr ? this : parentWidget();
  const QScreen* screen = near->screen();
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->availableGeometry() : QRect();
}

int ZoomWindow::LargestZoom() const {
  const QRect available = Available();
  if (available.isEmpty()) return kMaxZoom;
  return std::min(kMaxZoom, ZoomFor(available.size() - FrameExtra()));
}

void ZoomWindow::Show(int zoom, QPoint corner) {
  const QSize area(kFrameWidth * zoom, kFrameHeight * zoom);
  resize(area);
  const QRect available = Available();
  // move() places the frame's corner, here as on the main window.
  if (!available.isEmpty()) corner = FitOnScreen(corner, area + FrameExtra(), available);
  move(corner);
  // Set only after resize() and move(), so that events they send don't use it up. If the frame is
  // not known yet, the call below returns and the flag waits for a later event.
  fitting_ = true;
  KeepOnScreen();
}

// A window manager's frame can differ from the main window's, and is known
// only once the window is shown: the place is fitted again to the real one.
void ZoomWindow::KeepOnScreen() {
  if (!fitting_ || !Known(FrameOf(*this))) return;
  // Cleared before move(), whose moveEvent comes back here; later moves by the user are then left
  // alone too.
  fitting_ = false;
  const QRect frame = frameGeometry();
  const QRect available = Available();
  if (available.isEmpty()) return;
  const QPoint fitted = FitOnScreen(frame.topLeft(), frame.size(), available);
  if (fitted != frame.topLeft()) move(fitted);
}

void ZoomWindow::Open(int zoom) {
  if (!placed_) {
    placed_ = true;
    const QWidget* owner = parentWidget();
    const QPoint beside =
        owner != nullptr ? owner->frameGeometry().topRight() + QPoint(kGap, 0) : QPoint(0, 0);
    Show(std::min(std::clamp(zoom, kMinZoom, kMaxZoom), LargestZoom()), beside);
  }
  show();
  raise();
  activateWindow();
}

void ZoomWindow::ZoomBy(int steps) {
  // Steps past the limit stop at it: zoom 3 plus 5 steps gives 6 where 6 is the largest.
  const int zoom = std::clamp(Zoom() + steps, kMinZoom, std::max(kMinZoom, LargestZoom()));
  // An unchanged zoom leaves a window sized by hand as it is, spare margin included.
  if (zoom != Zoom()) Show(zoom, frameGeometry().topLeft());
}

// Centres the picture; what the whole zoom leaves over becomes a margin, split between opposite
// sides.
QRect ZoomWindow::PictureRect() const {
  const int n = Zoom();
  const QSize shown(kFrameWidth * n, kFrameHeight * n);
  return {QPoint((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown};
}

void ZoomWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Dark));
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.drawImage(PictureRect(), image_);
}

void ZoomWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  UpdateTitle();
  KeepOnScreen();
}

void ZoomWindow::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  KeepOnScreen();
}

void ZoomWindow::contextMenuEvent(QContextMenuEvent* event) { menu_->popup(event->globalPos()); }

// "=" is the plus key without Shift on many keyboards.
void ZoomWindow::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape:
      close();
      return;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
      ZoomBy(1);
      return;
    case Qt::Key_Minus:
      ZoomBy(-1);
      return;
    default:
      QWidget::keyPressEvent(event);
  }
}

void ZoomWindow::wheelEvent(QWheelEvent* event) {
  if (!event->modifiers().testFlag(Qt::ControlModifier)) {
    QWidget::wheelEvent(event);
    return;
  }
  wheelAngle_ += event->angleDelta().y();
  // Fine wheels send less than a step at a time, so the rest is carried over: three turns of 50
  // make 150, one step, and 30 stays. Division rounds towards zero, so turning back works alike.
  const int steps = wheelAngle_ / kWheelStep;
  wheelAngle_ -= steps * kWheelStep;
  if (steps != 0) ZoomBy(steps);
  event->accept();
}

void ZoomWindow::CopyImage() { QGuiApplication::clipboard()->setImage(image_); }

void ZoomWindow::UpdateTitle() { setWindowTitle(ZoomTitle(Zoom())); }

}  // namespace zorvik::app
