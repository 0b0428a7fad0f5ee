/*
 * Builds the picture's menu once and turns the mouse and the Menu key into calls of the handlers
 * it was given. Right click and Menu key both go through Popup, which opens nothing while the
 * picture is disabled. A double click skips the menu and calls the zoom handler directly. The
 * owner reports state changes through SetSaving and SetRepeatSeconds, which only rewrite texts and
 * switch actions; the work itself lies in the handlers.
 */
#include "picture_menu.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QMenu>
#include <QMouseEvent>
#include <QShortcut>
#include <QWidget>

#include "window_texts.h"

namespace zorvik::app {
namespace {

// A long folder keeps its start and its end, and the menu its width.
constexpr int kFolderWidthInAverageLetters = 48;

QAction* AddAction(QMenu* menu, WindowText text, const char* name,
                   const std::function<void()>& handler) {
  QAction* action = menu->addAction(QText(text));
  action->setObjectName(QLatin1String(name));
  // The lambda holds its own copy of the handler, as the constructor's argument is gone by the
  // time the action fires. Calling an empty std::function throws, so an unset handler makes the
  // click do nothing.
  QObject::connect(action, &QAction::triggered, menu, [handler] {
    if (handler) handler();
  });
  return action;
}

}  // namespace

PictureMenu::PictureMenu(QWidget* picture, QWidget* window, PictureMenuHandlers handlers)
    : QObject(picture), picture_(picture), menu_(new QMenu(picture)) {
  menu_->setObjectName(QStringLiteral("PictureMenu"));
  copyAction = AddAction(menu_, WindowText::kCopy, "copyAction", handlers.copy);
  // Shown for the user to learn; the window's own shortcut does the copying.
  copyAction->setShortcut(QKeySequence::Copy);
  // The widget context confines the key to the menu itself; with a window-wide context it would
  // compete with the window's own shortcut, and Qt runs neither of two ambiguous ones.
  copyAction->setShortcutContext(Qt::WidgetShortcut);
  zoomAction = AddAction(menu_, WindowText::kZoom, "zoomAction", handlers.zoom);
  menu_->addSeparator();
  savingIntoAction = AddAction(menu_, WindowText::kSavingInto, "savingIntoAction", nullptr);
  // A line of information, not a command: it has no handler and can't be chosen.
  savingIntoAction->setEnabled(false);
  chooseFolderAction =
      AddAction(menu_, WindowText::kSaveToFolder, "chooseFolderAction", handlers.chooseFolder);
  stopSavingAction =
      AddAction(menu_, WindowText::kStopSaving, "stopSavingAction", handlers.stopSaving);
  menu_->addSeparator();
  liveAction = AddAction(menu_, WindowText::kLive, "liveAction", handlers.live);
  repeatAction = AddAction(menu_, WindowText::kRepeatEvery, "repeatAction", handlers.repeat);
  // Starts with series mode off. SetSaving touches two of the actions, so it has to come after
  // both are made.
  SetSaving(QString());

  picture->installEventFilter(this);
  auto* menuKey = new QShortcut(QKeySequence(Qt::Key_Menu), window);
  connect(menuKey, &QShortcut::activated, this,
          [this] { Popup(picture_->mapToGlobal(picture_->rect().center())); });
  zoom_ = handlers.zoom;
}

void PictureMenu::SetSaving(const QString& folder) {
  const QFontMetrics metrics(menu_->font());
  // The path is shortened before its ampersands are doubled, so the doubling neither counts
  // towards the width nor gets cut in half: "R&D" is measured as three letters, then becomes
  // "R&&D".
  QString shown = metrics.elidedText(folder, Qt::ElideMiddle,
                                     metrics.averageCharWidth() * kFolderWidthInAverageLetters);
  // An ampersand in a folder's name is a letter, not a menu's mnemonic.
  shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
  savingIntoAction->setText(QText(WindowText::kSavingInto, {shown.toStdString()}));
  savingIntoAction->setVisible(!folder.isEmpty());
  // Series mode off has nothing to switch off.
  stopSavingAction->setEnabled(!folder.isEmpty());
}

void PictureMenu::SetRepeatSeconds(int seconds) {
  repeatAction->setText(QText(WindowText::kRepeatEvery, {std::to_string(seconds)}));
}

void PictureMenu::Popup(QPoint globalPos) {
  if (picture_->isEnabled()) menu_->popup(globalPos);
}

bool PictureMenu::eventFilter(QObject* watched, QEvent* event) {
  if (watched != picture_) return false;
  if (event->type() == QEvent::ContextMenu) {
    // The event carries a position in screen coordinates, which is what QMenu::popup takes.
    // Returning true ends the event here, so the picture doesn't handle it again.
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
