// `zorvik-cli convert`: stored raw screen files into pictures, loaded as the
// window opens a raw file, each into a fresh black frame.
#pragma once

#include "cli_options.h"
#include "stderr_reporter.h"

namespace zorvik::cli {

// Returns the exit status: 1 when any file failed, the others still done.
int RunConvert(const ConvertCommand& command, StderrReporter& reporter);

}  // namespace zorvik::cli
