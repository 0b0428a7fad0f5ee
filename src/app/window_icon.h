// The window's icon: Zorvik's own, drawn as data/zorvik.svg and built into
// the program at 48 and 256 pixels, the sizes the desktop entry installs.
#pragma once

#include <QIcon>

namespace zorvik::app {

// Null when the build had no SVG renderer to make the pictures.
QIcon WindowIcon();

// The id the desktop entry, the icon and the AppStream data are named by.
inline constexpr const char* kAppId = ZORVIK_APP_ID;

}  // namespace zorvik::app
