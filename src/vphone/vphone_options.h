// The virtual phone's command line: one table of options, which both the
// parser and the --help text are made from. No I/O here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vphone/phone_model.h"

namespace zorvik::vphone {

struct VphoneOptions {
  PhoneConfig phone;                   // its screen stays empty: see rawFile
  std::optional<std::string> rawFile;  // the screen's bytes; the test card without it
  std::string linkPath;                // empty: no link
  std::string logPath;                 // empty: no log
  std::uint32_t baud = 0;              // 0: unpaced
  bool help = false;
  bool version = false;
};

struct OptionsResult {
  std::optional<VphoneOptions> options;
  std::string error;  // when there are no options
};

// `args` without the program's name. Accepts "--name value" and "--name=value".
OptionsResult ParseVphoneOptions(const std::vector<std::string>& args);

std::string VphoneHelpText();
// "zorvik-vphone <version>" and a line end.
std::string_view VphoneVersionText();

}  // namespace zorvik::vphone
