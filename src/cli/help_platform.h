// What the help says differently on each platform: a port's name, how the
// language is chosen, and the examples, which must run as written there
// (the README shows the POSIX ones, and a test runs them). One table per
// platform (help_platform_posix.cpp, help_platform_win32.cpp).
#pragma once

#include <span>
#include <string_view>

#include "messages.h"

namespace zorvik::cli {

struct HelpPlatform {
  std::string_view examplePort;
  Msg languageNote;
  std::string_view prompt;  // before each example, as a shell there shows it
  std::span<const std::string_view> examples;
};

const HelpPlatform& ThisPlatformsHelp();

}  // namespace zorvik::cli
