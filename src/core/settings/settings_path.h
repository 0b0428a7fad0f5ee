// Where the settings live: beside the window's executable, named after it,
// and on POSIX systems, where no such file is there, in the user's
// configuration folder.
#pragma once

#include <string>
#include <string_view>

#include "text/language.h"

namespace zorvik {

// The executable's path with its extension replaced by ".ini", or ".ini"
// appended when it has none. An extension is the part from the last "." that
// stands after the last path separator ("\\", "/") and drive colon.
std::string SettingsPathFor(const std::string& executablePath);

// The window's executable in the folder of `executablePath`: the programs
// that lie beside the window (the command line) read its settings file,
// SettingsFile(WindowExecutableBeside(ExecutablePath())).
std::string WindowExecutableBeside(const std::string& executablePath);

// The settings file of the window at `windowExecutable`, which the programs
// beside it read too. On Windows always SettingsPathFor(windowExecutable).
// Elsewhere that file when it is there (a portable set-up: a copy that keeps
// its settings with it), otherwise $XDG_CONFIG_HOME/zorvik/zorvik.ini, or
// ~/.config/zorvik/zorvik.ini when that variable is unset, empty or not an
// absolute path: an installed program can't write beside its executable.
std::string SettingsFile(const std::string& windowExecutable);

// Makes the folders the settings file at `path` lies in, as the settings are
// first written; those of the user's configuration only for that user.
// False, with nothing reported, when they can't be made.
bool MakeSettingsFolder(const std::string& path);

// Where SettingsFile looks, in a sentence for the help.
std::string_view SettingsLocationText(Language language = Language::kEnglish);

}  // namespace zorvik
