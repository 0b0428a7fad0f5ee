#include "ports_command.h"

#include <cstdio>

#include "console.h"
#include "exit_status.h"
#include "link/port_description.h"
#include "link/port_list.h"
#include "messages.h"
#include "phone_search.h"
#include "port_access.h"
#include "settings/settings.h"

namespace zorvik::cli {
namespace {

// "name", a tab and the description; the name alone when nothing is known.
void PrintPort(const std::string& port) {
  const std::string description = FormatPortFacts(ReadPortFacts(port));
  std::string line = port;
  if (!description.empty()) line += "\t" + description;
  line += "\n";
  WriteText(stdout, line);
  std::fflush(stdout);
}

// Standard output lists what opens, for scripts; the person hears of the
// rest here, with what to do about it.
void NameThoseWithoutAccess(const std::string& storedPort, StderrReporter& reporter) {
  for (const PortWithoutAccess& port : ListPortsWithoutAccess(storedPort)) {
    reporter.Message(Prefixed(Text(Msg::kPortWithoutAccess, {port.name, port.reason})));
    if (const std::optional<std::string> advice = AccessAdvice(port.name)) {
      reporter.Message(Prefixed(*advice));
    }
  }
}

}  // namespace

int RunPorts(const PortsCommand& command, const std::string& settingsPath,
             StderrReporter& reporter) {
  const Settings settings = Settings::Load(settingsPath);
  // The stored port joins the list when it is a device that opens, as in the
  // window (a pseudo-terminal, a by-id link).
  if (!command.probe) {
    for (const std::string& port : ListPorts(settings.port)) PrintPort(port);
    NameThoseWithoutAccess(settings.port, reporter);
  } else {
    PhoneSearch search;
    search.storedPort = settings.port;
    search.named = command.named;
    search.onlyNamed = command.onlyNamed;
    search.baudText = command.baudText.value_or(settings.baudText);
    // Each port is printed as soon as it answered: the next may take a second.
    const PhoneSearchResult result = FindPhones(search, reporter, PrintPort);
    if (result.found.empty() && !result.tried.empty()) {
      reporter.Message(Prefixed(Text(Msg::kNoPhoneOnPorts)));
    }
    if (result.found.empty() || command.verbosity == Verbosity::kVerbose) {
      SayWhatPortsAnswered(result, reporter, false);
    }
    if (!command.onlyNamed) NameThoseWithoutAccess(settings.port, reporter);
  }
  std::fflush(stdout);
  return std::ferror(stdout) == 0 ? kExitOk : kExitFailed;
}

}  // namespace zorvik::cli
