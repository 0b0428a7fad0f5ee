#include "ports_command.h"

#include <cstdio>

#include "exit_status.h"
#include "link/port_list.h"
#include "settings/settings.h"

namespace zorvik::cli {

int RunPorts(const std::string& settingsPath) {
  // The stored port joins the list when it is a device that opens, as in the
  // window (a pseudo-terminal, a by-id link).
  for (const std::string& port : ListPorts(Settings::Load(settingsPath).port)) {
    std::fputs(port.c_str(), stdout);
    std::fputs("\n", stdout);
  }
  return std::fflush(stdout) == 0 ? kExitOk : kExitFailed;
}

}  // namespace zorvik::cli
