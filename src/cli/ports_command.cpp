#include "ports_command.h"

#include <cstdio>

#include "exit_status.h"
#include "link/port_description.h"
#include "link/port_list.h"
#include "phone_search.h"
#include "settings/profile.h"
#include "settings/settings_path.h"

namespace zorvik::cli {
namespace {

// "name", a tab and the description; the name alone when nothing is known.
void PrintPort(const std::string& port) {
  const std::string description = FormatPortFacts(ReadPortFacts(port));
  std::string line = port;
  if (!description.empty()) line += "\t" + description;
  line += "\n";
  std::fputs(line.c_str(), stdout);
  std::fflush(stdout);
}

}  // namespace

int RunPorts(const PortsCommand& command, StderrReporter& reporter) {
  namespace keys = settings_keys;
  const std::string iniPath = SharedSettingsPath();
  // The stored port joins the list when it is a device that opens, as in the
  // window (a pseudo-terminal, a by-id link).
  const std::string stored = GetProfileString(keys::kGeneral, keys::kComPort, "", iniPath);
  if (!command.probe) {
    for (const std::string& port : ListPorts(stored)) PrintPort(port);
  } else {
    PhoneSearch search;
    search.storedPort = stored;
    search.named = command.named;
    search.onlyNamed = command.onlyNamed;
    search.baud = command.baudText
                      ? std::stoi(*command.baudText)
                      : GetProfileInt(keys::kGeneral, keys::kBaudRate, keys::kDefaultBaud, iniPath);
    // As a capture does: a stored speed that is no speed means the default.
    if (search.baud <= 0) search.baud = keys::kDefaultBaud;
    // Each port is printed as soon as it answered: the next may take a second.
    FindPhones(search, reporter, PrintPort);
  }
  return std::ferror(stdout) == 0 ? kExitOk : kExitFailed;
}

}  // namespace zorvik::cli
