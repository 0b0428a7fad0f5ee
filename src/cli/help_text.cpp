/*
 * Assembles the help from message texts, the platform's table and the settings help. The tool's
 * own help closes with the examples, while a command's opens with the same line that UsageLine
 * gives for a usage error.
 */
#include "help_text.h"

#include "help_platform.h"
#include "messages.h"
#include "settings/settings.h"

namespace zorvik::cli {
namespace {

Msg HelpBody(Topic topic) {
  switch (topic) {
    case Topic::kCapture:
      return Msg::kCaptureHelp;
    case Topic::kConvert:
      return Msg::kConvertHelp;
    case Topic::kPorts:
      return Msg::kPortsHelp;
    case Topic::kTool:
      break;
  }
  // Reached for kTool; with no default case above, a compiler can warn when a new Topic is not
  // handled.
  return Msg::kToolHelp;
}

}  // namespace

std::string HelpText(Topic topic, const std::string& settingsPath) {
  const HelpPlatform& platform = ThisPlatformsHelp();
  if (topic == Topic::kTool) {
    std::string text =
        std::string(Text(Msg::kToolHelp)) + SettingsFileHelp(settingsPath, CurrentLanguage()) +
        std::string(Text(Msg::kToolHelpEnd)) + std::string(Text(platform.languageNote)) + "\n" +
        std::string(Text(Msg::kExamples)) + "\n";
    for (const std::string_view example : platform.examples) {
      // With the POSIX table the first line becomes "  $ zorvik-cli ports".
      text += "  " + std::string(platform.prompt) + std::string(example) + "\n";
    }
    return text;
  }
  std::string text(UsageLine(topic));
  text += "\n\n";
  text += Text(HelpBody(topic), {platform.examplePort});
  return text;
}

std::string_view UsageLine(Topic topic) {
  switch (topic) {
    case Topic::kCapture:
      return Text(Msg::kCaptureUsage);
    case Topic::kConvert:
      return Text(Msg::kConvertUsage);
    case Topic::kPorts:
      return Text(Msg::kPortsUsage);
    case Topic::kTool:
      break;
  }
  return Text(Msg::kToolUsage);
}

// Adjacent literals join at compile time, so ZORVIK_VERSION must expand to a string literal.
std::string_view VersionText() { return "zorvik-cli " ZORVIK_VERSION "\n"; }

}  // namespace zorvik::cli
