// What `zorvik-cli --help` and each command's --help print.
#pragma once

#include <string>
#include <string_view>

#include "cli_options.h"

namespace zorvik::cli {

// The full help of the tool, which names the settings file at
// `settingsPath`, or of one command (its usage line first).
std::string HelpText(Topic topic, const std::string& settingsPath);

// The one usage line shown under a usage error.
std::string_view UsageLine(Topic topic);

// "zorvik-cli <version>" and a line end.
std::string_view VersionText();

}  // namespace zorvik::cli
