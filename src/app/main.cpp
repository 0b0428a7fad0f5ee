// zorvik: the window.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "entry.h"
#include "settings/settings_path.h"
#include "start_options.h"
#include "sys/executable_path.h"
#include "sys/interrupt.h"
#include "sys/program_arguments.h"

namespace {

int Print(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace zorvik::app;
  // Answered before Qt starts, which needs a display even to print.
  const std::vector<std::string> args = zorvik::ProgramArguments(argc, argv);
  switch (ParseStartArguments(args)) {
    case StartAction::kShowHelp:
      return Print(WindowHelpText(zorvik::SettingsFile(zorvik::ExecutablePath())));
    case StartAction::kShowVersion:
      return Print(WindowVersionText());
    case StartAction::kOpenWindow:
      break;
  }
  if (!HasGraphicalSession(args, [](const char* name) { return std::getenv(name); })) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(NoSessionText().size()),
                 NoSessionText().data());
    return 1;
  }
  // An interrupt still ends the window at once, but gives its port back first.
  zorvik::CleanUpOnInterrupt();

  // Whole scale factors only, so that the picture's pixels stay square and
  // sharp: the nearest, and of two as near the smaller, so that 125 % and
  // 150 % draw at 100 %, 175 % and 200 % at 200 %.
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
      Qt::HighDpiScaleFactorRoundingPolicy::RoundPreferFloor);
  QApplication application(argc, argv);
  return RunApplication({});
}
