// `zorvik-cli capture`: one capture of the phone's screen into a picture file
// (and the received file, when asked), with the window's settings as defaults.
#pragma once

#include "cli_options.h"
#include "stderr_reporter.h"

namespace zorvik::cli {

// The settings a capture runs with, once the options have overridden the
// keys of the settings file.
struct CaptureSettings {
  std::string port;  // empty when neither gives one
  std::string baudText;
  bool pims = false;
  std::optional<std::string> dir;  // unset: the settings file's, read at capture time
};

CaptureSettings ResolveCaptureSettings(const CaptureCommand& command, const std::string& iniPath);

// Returns the exit status.
int RunCapture(const CaptureCommand& command, StderrReporter& reporter);

}  // namespace zorvik::cli
