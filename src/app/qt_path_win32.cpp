#include <QDir>

#include "qt_path.h"

namespace zorvik::app {

// Qt's dialogs give "C:/users/..."; the messages show what the user types.
std::string PathFromQt(const QString& path) {
  return QDir::toNativeSeparators(path).toUtf8().toStdString();
}

QString PathToQt(const std::string& path) {
  return QString::fromUtf8(path.data(), qsizetype(path.size()));
}

}  // namespace zorvik::app
