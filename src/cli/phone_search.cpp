#include "phone_search.h"

#include <algorithm>

#include "exit_status.h"
#include "link/port_backend.h"
#include "link/port_list.h"
#include "messages.h"
#include "phone/port_probe.h"

namespace zorvik::cli {
namespace {

void AddOnce(std::vector<std::string>& ports, const std::string& port) {
  if (std::find(ports.begin(), ports.end(), port) == ports.end()) ports.push_back(port);
}

}  // namespace

std::vector<std::string> FindPhones(const PhoneSearch& search, StderrReporter& reporter,
                                    const std::function<void(const std::string&)>& onFound) {
  std::vector<std::string> candidates;
  if (!search.onlyNamed) {
    candidates = ListPorts(search.storedPort);
    const auto stored = std::find(candidates.begin(), candidates.end(), search.storedPort);
    if (stored != candidates.end()) std::rotate(candidates.begin(), stored, stored + 1);
  }
  for (const std::string& port : search.named) AddOnce(candidates, port);
  // Held ports are tried too, so that the note says why they are passed over.
  if (!search.onlyNamed) {
    for (const std::string& port : ListHeldPorts()) AddOnce(candidates, port);
  }

  std::vector<std::string> found;
  for (const std::string& port : candidates) {
    const Outcome result = ProbeForPhone(SystemPortBackend(), port, search.baudText);
    if (result.cause == Cause::kPortNotOpened) {
      reporter.Message(kProgramPrefix + Text(Msg::kSkippedPort, {port, result.reason}));
      continue;
    }
    if (!result.ok()) continue;
    found.push_back(port);
    if (onFound) onFound(port);
    if (search.firstOnly) break;
  }
  return found;
}

std::optional<std::string> ChooseAutoPort(const std::string& storedPort,
                                          const std::string& baudText, StderrReporter& reporter) {
  PhoneSearch search;
  search.storedPort = storedPort;
  search.baudText = baudText;
  search.firstOnly = true;
  const std::vector<std::string> found = FindPhones(search, reporter);
  if (found.empty()) {
    reporter.ShowError(kProgramPrefix + std::string(Text(Msg::kNoPhoneAnswers)));
    return std::nullopt;
  }
  reporter.Message(kProgramPrefix + Text(Msg::kPortChosen, {found.front()}));
  return found.front();
}

}  // namespace zorvik::cli
