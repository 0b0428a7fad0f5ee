#include "entry.h"

#include <QApplication>
#include <exception>

#include "window_icon.h"

namespace zorvik::app {

int RunApplication(const WindowOptions& options) {
  const QString caption = QStringLiteral("Zorvik");
  QApplication::setApplicationDisplayName(caption);
  // Desktops find the window's entry, and with it the icon, by this name.
  QGuiApplication::setDesktopFileName(QString::fromLatin1(kAppId));
  QApplication::setWindowIcon(WindowIcon());
  QtDialogs realDialogs;
  Dialogs& dialogs = options.dialogs != nullptr ? *options.dialogs : realDialogs;
  try {
    TMain window(options);
    window.show();
    QApplication::exec();
  } catch (const std::exception& error) {
    dialogs.ShowError(nullptr, Message{QString::fromUtf8(error.what()), caption, true});
  } catch (...) {
    dialogs.ShowError(nullptr, Message{QString(), caption, true});
  }
  return 0;
}

}  // namespace zorvik::app
