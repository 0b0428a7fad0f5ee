#include "ports_command.h"

#include <cstdio>

#include "console.h"
#include "exit_status.h"
#include "link/port_description.h"
#include "link/port_list.h"
#include "phone_search.h"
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

}  // namespace

int RunPorts(const PortsCommand& command, const std::string& settingsPath,
             StderrReporter& reporter) {
  const Settings settings = Settings::Load(settingsPath);
  // The stored port joins the list when it is a device that opens, as in the
  // window (a pseudo-terminal, a by-id link).
  if (!command.probe) {
    for (const std::string& port : ListPorts(settings.port)) PrintPort(port);
  } else {
    PhoneSearch search;
    search.storedPort = settings.port;
    search.named = command.named;
    search.onlyNamed = command.onlyNamed;
    search.baudText = command.baudText.value_or(settings.baudText);
    // Each port is printed as soon as it answered: the next may take a second.
    FindPhones(search, reporter, PrintPort);
  }
  return std::ferror(stdout) == 0 ? kExitOk : kExitFailed;
}

}  // namespace zorvik::cli
