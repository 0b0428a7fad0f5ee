#include "ports_command.h"

#include <cstdio>

#include "exit_status.h"
#include "link/port_list.h"
#include "settings/profile.h"
#include "settings/settings_path.h"

namespace zorvik::cli {

int RunPorts() {
  namespace keys = settings_keys;
  // The stored port joins the list when it is a device that opens, as in the
  // window (a pseudo-terminal, a by-id link).
  const std::string stored =
      GetProfileString(keys::kGeneral, keys::kComPort, "", SharedSettingsPath());
  for (const std::string& port : ListPorts(stored)) {
    std::fputs(port.c_str(), stdout);
    std::fputs("\n", stdout);
  }
  return std::fflush(stdout) == 0 ? kExitOk : kExitFailed;
}

}  // namespace zorvik::cli
