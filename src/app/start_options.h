// What the window's own command line asks for before any window is made:
// its help and version, which print and end, and a look at whether there is
// a graphical session to open the window in. Qt's own options pass through.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace zorvik::app {

enum class StartAction { kOpenWindow, kShowHelp, kShowVersion };

// `args` without the program's name; the first of -h/--help, -V/--version wins.
StartAction ParseStartArguments(std::span<const std::string> args);

// A variable of the environment, or null when it is unset.
using EnvLookup = std::function<const char*(const char* name)>;

// Whether Qt will find a screen to open the window on, from the platform that
// `-platform` or QT_QPA_PLATFORM names and the display variables. A platform
// this can't judge counts as usable, so that nothing that starts today is
// turned away. Always true on Windows.
bool HasGraphicalSession(std::span<const std::string> args, const EnvLookup& env);

// `zorvik --help`, naming the settings file at `settingsPath`.
std::string WindowHelpText(const std::string& settingsPath);
// "zorvik <version>" and a line end.
std::string_view WindowVersionText();
// The one line printed when there is no graphical session, without line end.
std::string_view NoSessionText();

}  // namespace zorvik::app
