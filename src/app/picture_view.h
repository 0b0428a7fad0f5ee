// Img: the 176 x 220 picture, one frame pixel per logical pixel. On a
// high-density screen it is scaled by the (whole) device pixel ratio without
// smoothing, so that every frame pixel stays a sharp square.
#pragma once

#include <QImage>
#include <QWidget>

#include "frame/frame.h"

namespace zorvik::app {

class PictureView final : public QWidget {
 public:
  explicit PictureView(QWidget* parent);

  void SetPicture(const Picture& picture);
  // Rows `first` to `last` of `picture`, the rest as it is: a capture's
  // picture as it fills in.
  void SetRows(const Picture& picture, int first, int last);
  const QImage& Image() const { return image_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage image_;
};

// The picture as a QImage of the same pixels (RGB888).
QImage ToQImage(const Picture& picture);

}  // namespace zorvik::app
