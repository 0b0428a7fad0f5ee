/*
 * Builds one ordered list of ports without duplicates, probes them one after the other and records
 * each attempt with its outcome and first line. FindPhones does the search, SayWhatPortsAnswered
 * turns its record into lines for the user, and ChooseAutoPort runs both to settle on a single
 * port. Ports that could not be opened are reported during the search, so the later summary leaves
 * them out.
 */
#include "phone_search.h"

#include <algorithm>

#include "capture_report.h"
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

// Keeps the first line a port answered, to say what was there.
class FirstLine final : public LineWatcher {
 public:
  void LineSent(std::string_view /*line*/) override {}
  void LineReceived(std::string_view line) override {
    // The flag decides, not an empty `text_`: an empty first line counts as the first, and a later
    // one does not replace it.
    if (!heard_) text_ = line;
    heard_ = true;
  }
  const std::string& Text() const { return text_; }

 private:
  bool heard_ = false;
  std::string text_;
};

// The line as WireLine shows it: control bytes written out, long ones cut.
std::string Shown(const std::string& line) {
  const std::string wire = WireLine(0, false, line);
  // Drops everything up to and including the first "< "; a later "< " within the line itself
  // stays.
  return wire.substr(wire.find("< ") + 2);
}

}  // namespace

PhoneSearchResult FindPhones(const PhoneSearch& search, StderrReporter& reporter,
                             const std::function<void(const std::string&)>& onFound) {
  std::vector<std::string> candidates;
  if (!search.onlyNamed) {
    candidates = ListPorts(search.storedPort);
    const auto stored = std::find(candidates.begin(), candidates.end(), search.storedPort);
    // Moves the stored port to the front and keeps the others in order: A, B, C with C stored
    // becomes C, A, B. A stored port that is not in the list is not added here.
    if (stored != candidates.end()) std::rotate(candidates.begin(), stored, stored + 1);
  }
  for (const std::string& port : search.named) AddOnce(candidates, port);
  // Held ports are tried too, so that the note says why they are passed over.
  if (!search.onlyNamed) {
    for (const std::string& port : ListHeldPorts()) AddOnce(candidates, port);
  }

  PhoneSearchResult result;
  for (const std::string& port : candidates) {
    FirstLine first;
    const Outcome outcome = ProbeForPhone(SystemPortBackend(), port, search.baudText, &first);
    // Recorded before the outcome is judged, so `tried` also holds the ports that did not open or
    // did not answer as a phone. It is empty only when there was no candidate.
    result.tried.push_back({port, outcome, first.Text()});
    if (outcome.cause == Cause::kPortNotOpened) {
      reporter.Message(Prefixed(Text(Msg::kSkippedPort, {port, outcome.reason})));
      continue;
    }
    if (!outcome.ok()) continue;
    result.found.push_back(port);
    // Called before the next probe starts, so the caller can show a port at once. The default
    // `onFound` is an empty function, which would throw if called, hence the test.
    if (onFound) onFound(port);
    if (search.firstOnly) break;
  }
  return result;
}

void SayWhatPortsAnswered(const PhoneSearchResult& result, StderrReporter& reporter, bool asError) {
  const auto say = [&](const std::string& line) {
    asError ? reporter.ShowError(line) : reporter.Message(line);
  };
  if (result.tried.empty()) {
    say(Prefixed(Text(Msg::kNoPortTried)));
    return;
  }
  // Those that did not open have had their note as they were passed over.
  for (const PortTried& tried : result.tried) {
    if (tried.outcome.cause == Cause::kPortNotOpened) continue;
    // A port that opened but sent nothing gets its own text, since it has no first line to show.
    if (!tried.outcome.heardAnything) {
      say(Text(Msg::kPortTriedSilent, {tried.port}));
    } else {
      say(Text(Msg::kPortTriedAnswer, {tried.port, Shown(tried.firstLine)}));
    }
  }
}

std::optional<std::string> ChooseAutoPort(const std::string& storedPort,
                                          const std::string& baudText, StderrReporter& reporter) {
  PhoneSearch search;
  search.storedPort = storedPort;
  search.baudText = baudText;
  // The search ends at the first phone, so `found` holds one port at most. `named` and `onlyNamed`
  // keep their defaults, so the candidates are the listed ports and then the held ones.
  search.firstOnly = true;
  const PhoneSearchResult result = FindPhones(search, reporter);
  if (result.found.empty()) {
    // With nothing tried, SayWhatPortsAnswered gives the error itself, and this line would be a
    // second one.
    if (!result.tried.empty()) {
      reporter.ShowError(Prefixed(Text(Msg::kNoPhoneAnswers)));
    }
    SayWhatPortsAnswered(result, reporter, true);
    return std::nullopt;
  }
  reporter.Message(Prefixed(Text(Msg::kPortChosen, {result.found.front()})));
  return result.found.front();
}

}  // namespace zorvik::cli
