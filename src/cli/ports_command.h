// `zorvik-cli ports`: the port list of the window, one port a line.
#pragma once

#include <string>

namespace zorvik::cli {

// Returns the exit status; an empty list is no failure. The settings file
// at `settingsPath` gives the stored port and is only read.
int RunPorts(const std::string& settingsPath);

}  // namespace zorvik::cli
