// `zorvik-cli capture`: one capture of the phone's screen into a picture file
// (and the received file, when asked), with the window's settings as defaults.
#pragma once

#include <string>

#include "cli_options.h"
#include "settings/settings.h"
#include "stderr_reporter.h"

namespace zorvik::cli {

// The settings a capture runs with: the file's, each overridden by its
// option. The phone directory without --dir is the file's, read again at
// capture time.
Settings WithOptions(const CaptureCommand& command, Settings stored);

// Returns the exit status. The settings file at `settingsPath` is only read.
int RunCapture(const CaptureCommand& command, const std::string& settingsPath,
               StderrReporter& reporter);

}  // namespace zorvik::cli
