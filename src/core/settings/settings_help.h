// The settings file as the programs' --help (and so their manual pages)
// describe it: where it is looked for, where it is here, and its keys.
#pragma once

#include <string>

namespace zorvik {

// A "Files:" block: the rule, `path` as the file of this run, and one line
// per key with its meaning and default. Ends with a line end.
std::string SettingsFileHelp(const std::string& path);

}  // namespace zorvik
