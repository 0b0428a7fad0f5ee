// `zorvik-cli ports`: the port list of the window, one port a line with what
// the system knows of it; with --probe only the ports where a phone answers.
#pragma once

#include <string>

#include "cli_options.h"
#include "stderr_reporter.h"

namespace zorvik::cli {

// Returns the exit status; an empty list is no failure. The settings file
// at `settingsPath` gives the stored port and speed and is only read.
int RunPorts(const PortsCommand& command, const std::string& settingsPath,
             StderrReporter& reporter);

}  // namespace zorvik::cli
