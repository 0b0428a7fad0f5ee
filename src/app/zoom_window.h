// The zoom window: a second, resizable window that shows the current picture
// at the largest whole zoom N that fits it, each pixel an N x N block, never
// smoothed, and follows every picture, the one a capture is drawing too. Its
// title says the zoom: "Zorvik — ×N". Ctrl + plus and minus, Ctrl + wheel,
// and plus and minus alone change the zoom; Esc closes it. It belongs to the
// main window, so it goes with it, and it is only hidden when closed, so
// that it opens again where it was and at its size.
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
  // the screen) and placed beside the main window, wholly on the screen's
  // free area, its frame included; later, where and as large as it was.
  void Open(int zoom);

  // The zoom that the window's size gives now.
  int Zoom() const;
  static int ZoomFor(QSize area);
  // `steps` whole zooms larger (or smaller), as far as the screen allows;
  // the window stays wholly on it.
  void ZoomBy(int steps);

  // Where the picture is drawn in the window.
  QRect PictureRect() const;

  QMenu* ContextMenu() const { return menu_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void CopyImage();
  void UpdateTitle();
  // What the frame adds to the picture's area: the window's own once the
  // window system has told it, else the main window's, which has the same.
  QSize FrameExtra() const;
  QRect Available() const;
  // The largest zoom whose window, frame and all, fits the screen.
  int LargestZoom() const;
  // Sized for `zoom`, its frame's corner as near `corner` as the screen allows.
  void Show(int zoom, QPoint corner);
  void KeepOnScreen();

  QImage image_;
  QMenu* menu_;
  bool placed_ = false;
  bool fitting_ = false;  // until the frame's real size is known after Show
  int wheelAngle_ = 0;    // eighths of a degree not yet taken as a step
};

// "Zorvik — ×3".
QString ZoomTitle(int zoom);

}  // namespace zorvik::app
