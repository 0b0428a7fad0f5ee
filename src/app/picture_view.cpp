/*
 * Holds the picture as a QImage and paints it from there, so a repaint never needs the Picture
 * again. SetPicture replaces the whole image, SetRows only a band of it.
 */
#include "picture_view.h"

#include <QPainter>
#include <algorithm>
#include <cstring>

namespace zorvik::app {

QImage ToQImage(const Picture& picture) {
  QImage image(kFrameWidth, kFrameHeight, QImage::Format_RGB888);
  for (int y = 0; y < kFrameHeight; ++y) {
    // Copies row by row because QImage may pad its lines; 3 bytes a pixel make 528 for a row of
    // 176.
    std::memcpy(image.scanLine(y), picture.Row(y), std::size_t{kFrameWidth} * 3);
  }
  return image;
}

PictureView::PictureView(QWidget* parent) : QWidget(parent), image_(ToQImage(Picture{})) {
  // paintEvent covers the picture's whole area, so Qt needn't clear the background first, which
  // could flicker.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureView::SetPicture(const Picture& picture) {
  image_ = ToQImage(picture);
  update();
}

void PictureView::SetRows(const Picture& picture, int first, int last) {
  // Rows outside the frame are dropped: 215 to 230 becomes 215 to 219, and 5 rows are repainted. A
  // range left empty copies and repaints nothing.
  first = std::max(first, 0);
  last = std::min(last, kFrameHeight - 1);
  for (int y = first; y <= last; ++y) {
    std::memcpy(image_.scanLine(y), picture.Row(y), std::size_t{kFrameWidth} * 3);
  }
  if (first <= last) update(QRect(0, first, kFrameWidth, last - first + 1));
}

void PictureView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.drawImage(QRect(0, 0, kFrameWidth, kFrameHeight), image_);
}

}  // namespace zorvik::app
