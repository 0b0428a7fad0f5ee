// Where the settings live: beside the window's executable, named after it.
#pragma once

#include <string>

namespace zorvik {

// The executable's path with its extension replaced by ".ini", or ".ini"
// appended when it has none. An extension is the part from the last "." that
// stands after the last path separator ("\\", "/") and drive colon.
std::string SettingsPathFor(const std::string& executablePath);

// The window's executable in the folder of `executablePath`: the programs
// that lie beside the window (the command line) read its settings file,
// SettingsPathFor(WindowExecutableBeside(ExecutablePath())).
std::string WindowExecutableBeside(const std::string& executablePath);

}  // namespace zorvik
