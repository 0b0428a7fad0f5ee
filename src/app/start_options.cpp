/*
 * Reads the window's own options and composes the texts for them. ParseStartArguments only names
 * the action and prints nothing; the text functions return what is to be printed and leave the
 * output to the caller. The help is put together at run time, since it includes button captions,
 * setting keys and the settings file's path, while the version and the no-session message are
 * fixed literals.
 */
#include "start_options.h"

#include <algorithm>

#include "settings/series_settings.h"
#include "settings/settings.h"
#include "text/fill_in.h"
#include "window_texts.h"

namespace zorvik::app {

// Arguments are compared whole and in order, so "-V --help" gives the version. Anything else is
// passed over without an error, as it may be one of Qt's options.
StartAction ParseStartArguments(std::span<const std::string> args) {
  for (const std::string& arg : args) {
    if (arg == "--help" || arg == "-h") return StartAction::kShowHelp;
    if (arg == "--version" || arg == "-V") return StartAction::kShowVersion;
  }
  return StartAction::kOpenWindow;
}

namespace {

// "  [Series] Zoom           the zoom window's last zoom", as the keys of
// [General] are shown above it.
std::string SeriesKeyLine(std::string_view key, std::string_view meaning) {
  std::string line = "  [" + std::string(series_keys::kSeries) + "] " + std::string(key);
  // Pads the key so that the meanings line up in a column: "  [Series] Zoom" has 15 characters and
  // is filled to 26. A key that reaches 26 or more still gets one space, so it never runs into its
  // meaning.
  line.resize(std::max<std::size_t>(line.size() + 1, 26), ' ');
  return line + std::string(meaning) + "\n";
}

}  // namespace

// The captions are looked up by WindowText instead of being typed out here, so the help follows a
// change to them. FillIn's arguments stand in the order of {1}, {2} and {3}.
std::string WindowHelpText(const std::string& settingsPath) {
  return "Usage: zorvik [OPTION]...\n"
         "Opens the window of Zorvik, which takes a picture of a mobile phone's screen\n" +
         FillIn(
             "over a serial cable: \"{1}\" captures the screen, \"{2}\" shows a\n"
             "stored raw screen file and \"{3}\" saves the picture as BMP or PNG.\n",
             {Text(WindowText::kCaptureButton), Text(WindowText::kOpenButton),
              Text(WindowText::kSaveButton)}) +
         "The same captures run from a terminal with zorvik-cli.\n"
         "\n"
         "Options:\n"
         "  -h, --help     show this help and exit\n"
         "  -V, --version  show the version and exit\n"
         "Qt's own options, such as -platform NAME and -display DISPLAY, go on to Qt.\n"
         "\n"
         "Exit status:\n"
         "  0  the window was closed\n"
         "  1  there is no graphical session to open the window in\n"
         "\n" +
         SettingsFileHelp(settingsPath) +
         "The window reads the file when it starts and writes the port, the speed and\n"
         "the mode back when it closes, and the keys of [Series] once they are in use:\n" +
         SeriesKeyLine(series_keys::kFolder, "the folder of series mode") +
         SeriesKeyLine(series_keys::kRepeatSeconds, "the seconds between repeated captures") +
         SeriesKeyLine(series_keys::kZoom, "the zoom window's last zoom") +
         "ImagePath is read at every capture, never written.\n"
         "\n"
         "Examples:\n"
         "  $ zorvik\n"
         "  $ zorvik -platform xcb      (through X11 in a Wayland session)\n";
}

// ZORVIK_VERSION has to be a string literal: the compiler joins it with its neighbours into one,
// and the returned view stays valid for the whole run.
std::string_view WindowVersionText() { return "zorvik " ZORVIK_VERSION "\n"; }

std::string_view NoSessionText() {
  return "zorvik: there is no graphical session to open the window in (DISPLAY and "
         "WAYLAND_DISPLAY are unset); start it from the desktop, or use zorvik-cli";
}

}  // namespace zorvik::app
