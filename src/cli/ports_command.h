// `zorvik-cli ports`: the port list of the window, one port a line with what
// the system knows of it; with --probe only the ports where a phone answers.
#pragma once

#include "cli_options.h"
#include "stderr_reporter.h"

namespace zorvik::cli {

// Returns the exit status; an empty list is no failure.
int RunPorts(const PortsCommand& command, StderrReporter& reporter);

}  // namespace zorvik::cli
