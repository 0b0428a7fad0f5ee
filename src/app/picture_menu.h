// The picture's context menu, on a right click or the Menu key: copy, zoom,
// series mode on and off, live mode and repeating. A double click on the
// picture opens the zoom window. The window's fixed layout stays as it is:
// everything new is reached from here.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace zorvik::app {

struct PictureMenuHandlers {
  std::function<void()> copy;
  std::function<void()> zoom;
  std::function<void()> chooseFolder;
  std::function<void()> stopSaving;
  std::function<void()> live;
  std::function<void()> repeat;
};

class PictureMenu final : public QObject {
 public:
  // `picture` gets the menu and the double click; `window` the Menu key.
  PictureMenu(QWidget* picture, QWidget* window, PictureMenuHandlers handlers);

  QMenu* Menu() const { return menu_; }
  QAction* copyAction;
  QAction* zoomAction;
  QAction* savingIntoAction;  // says where the pictures go; shown in series mode only
  QAction* chooseFolderAction;
  QAction* stopSavingAction;
  QAction* liveAction;
  QAction* repeatAction;

  // Series mode into `folder` (a path for the text), or off with "".
  void SetSaving(const QString& folder);
  void SetRepeatSeconds(int seconds);

  // Opens the menu at `globalPos` (the Menu key: the picture's middle),
  // unless the picture is disabled, as it is during a capture.
  void Popup(QPoint globalPos);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* picture_;
  QMenu* menu_;
  std::function<void()> zoom_;
};

}  // namespace zorvik::app
