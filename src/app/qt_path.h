// The window's paths between Qt's text and the program's: a path inside the
// program is UTF-8 on Windows and the file system's bytes elsewhere
// (sys/file_path.h), while QFile::encodeName gives the ANSI code page on
// Windows, which can't hold every name.
#pragma once

#include <QString>
#include <string>

namespace zorvik::app {

// A path from a dialog, a drop or Qt itself, with the system's separators.
std::string PathFromQt(const QString& path);
QString PathToQt(const std::string& path);

// A path for a text of the window, whose texts are UTF-8.
inline std::string PathForText(const std::string& path) { return PathToQt(path).toStdString(); }

}  // namespace zorvik::app
