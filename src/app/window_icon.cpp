/*
 * Gathers the icon's sizes from the program's built-in resources; a missing picture is skipped,
 * and with none the icon stays null.
 */
#include "window_icon.h"

#include <QFile>
#include <QString>

namespace zorvik::app {

QIcon WindowIcon() {
  QIcon icon;
  for (const int size : {48, 256}) {
    // The first arg() fills both %1 places, giving "48x48" for 48.
    const QString file = QStringLiteral(":/icons/%1x%1/apps/%2.png").arg(size).arg(kAppId);
    if (QFile::exists(file)) icon.addFile(file, QSize(size, size));
  }
  return icon;
}

}  // namespace zorvik::app
