#include "entry.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>
#include <exception>
#include <memory>

#include "quit_on_signal.h"
#include "window_icon.h"
#include "window_texts.h"

namespace zorvik::app {

bool InstallQtTranslation() {
  static QPointer<QTranslator> installed;
  if (installed != nullptr) return true;
  const QString beside = QCoreApplication::applicationDirPath();
  // A deployment's folders first, then what a build carries in itself, then Qt's own.
  const QStringList folders{beside + QStringLiteral("/translations"), beside,
                            QStringLiteral(":/translations"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
  // "qt" is what a deployment gathers Qt's catalogs into; "qtbase" the one
  // that holds the dialogs' texts.
  const QStringList names{QStringLiteral("qt"), QStringLiteral("qtbase")};
  auto translator = std::make_unique<QTranslator>(QCoreApplication::instance());
  for (const QString& folder : folders) {
    for (const QString& name : names) {
      if (translator->load(QLocale(QLocale::Russian, QLocale::Russia), name, QStringLiteral("_"),
                           folder)) {
        QCoreApplication::installTranslator(translator.get());
        installed = translator.release();  // the application owns it
        return true;
      }
    }
  }
  return false;
}

void NameApplication() {
  QCoreApplication::setApplicationName(QText(WindowText::kCaption));
  // Qt appends the display name to every title that does not end in it
  // ("Zorvik — ×3 — Zorvik"); an empty one ends every title. A window
  // without a title of its own gets the application's name instead.
  QGuiApplication::setApplicationDisplayName(QStringLiteral(""));
}

int RunApplication(const WindowOptions& options) {
  const QString caption = QText(WindowText::kCaption);
  NameApplication();
  InstallQtTranslation();
  // Desktops find the window's entry, and with it the icon, by this name.
  QGuiApplication::setDesktopFileName(QString::fromLatin1(kAppId));
  QApplication::setWindowIcon(WindowIcon());
  QtDialogs realDialogs;
  Dialogs& dialogs = options.dialogs != nullptr ? *options.dialogs : realDialogs;
  try {
    TMain window(options);
    // Settled before the window is shown: a signal from then on ends the
    // loop, and the window writes its settings as it goes.
    const QuitOnSignal quitOnSignal;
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
