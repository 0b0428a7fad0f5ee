// The zoom window: a second, resizable window that shows the current picture
// at the largest whole zoom N that fits it, each pixel an N x N block, never
// smoothed. Its title says the zoom: "Zorvik — ×N". It belongs to the main
// window, so it closes and goes with it, and it is only hidden when closed,
// so that it opens again where it was and at its size.
#pragma once

#include <QImage>
#include <QWidget>

#include "settings/series_settings.h"

class QMenu;

namespace zorvik::app {

class ZoomWindow final : public QWidget {
 public:
  explicit ZoomWindow(QWidget* owner);

  // The picture at 1x; it is shown at once and copied by "Копировать".
  void SetImage(const QImage& image);
  const QImage& Image() const { return image_; }

  // The first time: sized for `zoom` (within kMinZoom..kMaxZoom, and within
  // the screen); later, where and as large as it was.
  void Open(int zoom);

  // The zoom that the window's size gives now.
  int Zoom() const;
  static int ZoomFor(QSize area);

  // Where the picture is drawn in the window.
  QRect PictureRect() const;

  QMenu* ContextMenu() const { return menu_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void CopyImage();
  void UpdateTitle();

  QImage image_;
  QMenu* menu_;
  bool placed_ = false;
};

// "Zorvik — ×3".
QString ZoomTitle(int zoom);

}  // namespace zorvik::app
