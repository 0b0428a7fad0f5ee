/*
 * Converts paths with QFile's own file name encoding; c_str() ends one at a NUL.
 */
#include <QFile>

#include "qt_path.h"

namespace zorvik::app {

std::string PathFromQt(const QString& path) { return QFile::encodeName(path).toStdString(); }

QString PathToQt(const std::string& path) { return QFile::decodeName(path.c_str()); }

}  // namespace zorvik::app
