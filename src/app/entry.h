// The program's start and end: the application's title, the window, the
// event loop, and the one box for a failure while the window is being built.
#pragma once

#include "main_window.h"

namespace zorvik::app {

// Qt's own texts (the buttons of boxes, the file dialogs) in Russian, like
// the window's: Qt's Russian translation from beside the executable (a
// deployed copy, in translations/ or not) or from Qt's own folder. False
// when none is found; Qt then speaks English.
bool InstallQtTranslation();

// The names Qt shows the program by, on a QApplication: "Zorvik" as the
// program's title and the caption of a box without one of its own, and
// every window titled exactly as it says.
void NameApplication();

// Needs a QApplication. Builds and shows TMain and runs the event loop until
// the window is closed; TMain then writes the settings. An exception while
// the window is built is shown in a box captioned "Zorvik". Always 0.
int RunApplication(const WindowOptions& options);

}  // namespace zorvik::app
