// Where the settings live: beside the window's executable, named after it,
// and where no such file is there (on Windows: and the executable's folder
// can't be written), in the user's configuration folder.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "sys/error.h"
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
// beside it read too: SettingsPathFor(windowExecutable) when it is there (a
// portable set-up: a copy that keeps its settings with it). Otherwise, on
// Windows, that file still when the executable's folder can be written (the
// unpacked zip, a per-user install), else %APPDATA%\Zorvik\zorvik.ini;
// elsewhere $XDG_CONFIG_HOME/zorvik/zorvik.ini, or ~/.config/zorvik/zorvik.ini
// when that variable is unset, empty or not an absolute path: an installed
// program can't write beside its executable.
std::string SettingsFile(const std::string& windowExecutable);

// Makes the folders the settings file at `path` lies in, as the settings are
// first written; those of the user's configuration only for that user.
// Nothing when they are there, else why they can't be made.
std::optional<Error> MakeSettingsFolder(const std::string& path);

// Where SettingsFile looks, in a sentence for the help.
std::string_view SettingsLocationText(Language language = Language::kEnglish);

}  // namespace zorvik
