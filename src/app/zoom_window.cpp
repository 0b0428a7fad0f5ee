#include "zoom_window.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QShortcut>
#include <algorithm>

#include "frame/frame.h"
#include "menu_texts.h"

namespace zorvik::app {

QString ZoomTitle(int zoom) {
  return QStringLiteral("Zorvik \u2014 \u00D7") + QString::number(zoom);
}

ZoomWindow::ZoomWindow(QWidget* owner) : QWidget(owner, Qt::Window), menu_(new QMenu(this)) {
  setObjectName(QStringLiteral("ZoomWindow"));
  setAttribute(Qt::WA_OpaquePaintEvent);
  setBackgroundRole(QPalette::Dark);
  setMinimumSize(kFrameWidth, kFrameHeight);
  QAction* copy = menu_->addAction(QString::fromUtf8(kCopyText));
  copy->setShortcut(QKeySequence::Copy);
  connect(copy, &QAction::triggered, this, [this] { CopyImage(); });
  connect(new QShortcut(QKeySequence::Copy, this), &QShortcut::activated, this,
          [this] { CopyImage(); });
  UpdateTitle();
}

void ZoomWindow::SetImage(const QImage& image) {
  image_ = image;
  update();
}

int ZoomWindow::ZoomFor(QSize area) {
  return std::max(kMinZoom, std::min(area.width() / kFrameWidth, area.height() / kFrameHeight));
}

int ZoomWindow::Zoom() const { return ZoomFor(size()); }

void ZoomWindow::Open(int zoom) {
  if (!placed_) {
    placed_ = true;
    int n = std::clamp(zoom, kMinZoom, kMaxZoom);
    // A window larger than the screen could not be seen whole: fewer times.
    if (const QScreen* screen = parentWidget() != nullptr ? parentWidget()->screen() : nullptr) {
      const QSize room = screen->availableGeometry().size();
      n = std::min(n, ZoomFor(room - (frameGeometry().size() - size())));
    }
    resize(kFrameWidth * n, kFrameHeight * n);
  }
  show();
  raise();
  activateWindow();
}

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
}

void ZoomWindow::contextMenuEvent(QContextMenuEvent* event) { menu_->popup(event->globalPos()); }

void ZoomWindow::CopyImage() { QGuiApplication::clipboard()->setImage(image_); }

void ZoomWindow::UpdateTitle() { setWindowTitle(ZoomTitle(Zoom())); }

}  // namespace zorvik::app
