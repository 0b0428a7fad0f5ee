// `zorvik-cli ports`: the port list of the window, one port a line.
#pragma once

namespace zorvik::cli {

// Returns the exit status; an empty list is no failure.
int RunPorts();

}  // namespace zorvik::cli
