// zorvik-cli: captures a phone's screen, converts stored raw files and lists
// ports, from the command line. Standard output carries only what a script
// wants (paths, port names, or the picture itself with -o -); everything for
// the person goes to standard error.
#include <clocale>
#include <cstdio>
#include <exception>
#include <string>
#include <variant>
#include <vector>

#include "capture_command.h"
#include "cli_options.h"
#include "console.h"
#include "convert_command.h"
#include "exit_status.h"
#include "help_text.h"
#include "language.h"
#include "messages.h"
#include "ports_command.h"
#include "settings/settings_path.h"
#include "stderr_reporter.h"
#include "sys/executable_path.h"
#include "sys/interrupt.h"
#include "sys/program_arguments.h"
#include "sys/standard_streams.h"

namespace {

using namespace zorvik::cli;

std::string_view CommandName(Topic topic) {
  switch (topic) {
    case Topic::kCapture:
      return "capture ";
    case Topic::kConvert:
      return "convert ";
    case Topic::kPorts:
      return "ports ";
    case Topic::kTool:
      break;
  }
  return "";
}

int ShowUsageError(const UsageError& error) {
  const std::string text = Prefixed(error.message) + "\n" + std::string(UsageLine(error.topic)) +
                           "\n" + Text(Msg::kTryHelp, {CommandName(error.topic)}) + "\n";
  WriteText(stderr, text);
  return kExitUsage;
}

int ShowText(std::string_view text) {
  const bool written = WriteText(stdout, text);
  return std::fflush(stdout) == 0 && written ? kExitOk : kExitFailed;
}

template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;  // clang 14 deduces no aggregate with bases

// How much the command asked to be told.
Verbosity VerbosityOf(const Command& command) {
  return std::visit(Overloaded{
                        [](const CaptureCommand& c) { return c.verbosity; },
                        [](const ConvertCommand& c) { return c.verbosity; },
                        [](const PortsCommand& c) { return c.verbosity; },
                        [](const auto&) { return Verbosity::kNormal; },
                    },
                    command);
}

int Run(const Command& command) {
  StderrReporter reporter(stderr, StderrIsTerminal(), StderrColumns(), {}, VerbosityOf(command));
  // The window's file, the one beside this program or the user's: the
  // command line only reads it.
  const std::string settingsPath =
      zorvik::SettingsFile(zorvik::WindowExecutableBeside(zorvik::ExecutablePath()));
  return std::visit(
      Overloaded{
          [&](const CaptureCommand& c) { return RunCapture(c, settingsPath, reporter); },
          [&](const ConvertCommand& c) { return RunConvert(c, reporter); },
          [&](const PortsCommand& c) { return RunPorts(c, settingsPath, reporter); },
          [&](const HelpCommand& c) { return ShowText(HelpText(c.topic, settingsPath)); },
          [&](const VersionCommand&) { return ShowText(VersionText()); },
          [&](const UsageError& e) { return ShowUsageError(e); },
      },
      command);
}

}  // namespace

int main(int argc, char** argv) {
  // Before anything is opened: a closed standard stream would take the port's place.
  zorvik::PrepareStandardStreams();
  // The 8-bit code page of names on the phone is the locale's.
  std::setlocale(LC_ALL, "");
  SetLanguage(LanguageOfEnvironment());
  PrepareConsole();
  zorvik::CleanUpOnInterrupt();
  const std::vector<std::string> args = zorvik::ProgramArguments(argc, argv);
  try {
    // Started from Explorer, the console closes as the program ends: the help
    // stays until a key is pressed, where a usage error would flash by.
    if (args.empty() && ConsoleIsOwn()) {
      const int status = Run(HelpCommand{});
      WriteText(stdout, "\n" + std::string(Text(Msg::kPressAKey)) + "\n");
      std::fflush(stdout);
      WaitForKey();
      return status;
    }
    return Run(ParseCommandLine(args));
  } catch (const std::exception& e) {
    WriteText(stderr, Prefixed(e.what()) + "\n");
    return kExitFailed;
  }
}
