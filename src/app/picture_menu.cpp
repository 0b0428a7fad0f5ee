#include "picture_menu.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QShortcut>
#include <QWidget>

#include "menu_texts.h"

namespace zorvik::app {
namespace {

QAction* AddAction(QMenu* menu, const char* text, const char* name,
                   const std::function<void()>& handler) {
  QAction* action = menu->addAction(QString::fromUtf8(text));
  action->setObjectName(QLatin1String(name));
  QObject::connect(action, &QAction::triggered, menu, [handler] {
    if (handler) handler();
  });
  return action;
}

}  // namespace

PictureMenu::PictureMenu(QWidget* picture, QWidget* window, PictureMenuHandlers handlers)
    : QObject(picture), picture_(picture), menu_(new QMenu(picture)) {
  menu_->setObjectName(QStringLiteral("PictureMenu"));
  copyAction = AddAction(menu_, kCopyText, "copyAction", handlers.copy);
  // Shown for the user to learn; the window's own shortcut does the copying.
  copyAction->setShortcut(QKeySequence::Copy);
  copyAction->setShortcutContext(Qt::WidgetShortcut);
  zoomAction = AddAction(menu_, kZoomText, "zoomAction", handlers.zoom);
  menu_->addSeparator();
  chooseFolderAction =
      AddAction(menu_, kSaveToFolderText, "chooseFolderAction", handlers.chooseFolder);
  stopSavingAction = AddAction(menu_, kStopSavingText, "stopSavingAction", handlers.stopSaving);
  repeatAction = AddAction(menu_, kRepeatText, "repeatAction", handlers.repeat);
  SetSaving(false);

  picture->installEventFilter(this);
  auto* menuKey = new QShortcut(QKeySequence(Qt::Key_Menu), window);
  connect(menuKey, &QShortcut::activated, this,
          [this] { Popup(picture_->mapToGlobal(picture_->rect().center())); });
  zoom_ = handlers.zoom;
}

void PictureMenu::SetSaving(bool saving) { stopSavingAction->setEnabled(saving); }

void PictureMenu::Popup(QPoint globalPos) {
  if (picture_->isEnabled()) menu_->popup(globalPos);
}

bool PictureMenu::eventFilter(QObject* watched, QEvent* event) {
  if (watched != picture_) return false;
  if (event->type() == QEvent::ContextMenu) {
    Popup(static_cast<QContextMenuEvent*>(event)->globalPos());
    return true;
  }
  if (event->type() == QEvent::MouseButtonDblClick &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    if (zoom_) zoom_();
    return true;
  }
  return false;
}

}  // namespace zorvik::app
