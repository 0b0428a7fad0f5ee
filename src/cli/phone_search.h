// Which ports have a phone on them: every port of the list and every port
// named on the command line gets the probe's "AT", one after the other. The
// stored port goes first: it is the one last used, most likely the phone.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "phone/outcome.h"
#include "stderr_reporter.h"

namespace zorvik::cli {

struct PhoneSearch {
  std::string storedPort;          // joins the list as in the window
  std::vector<std::string> named;  // tried after the list, each once
  bool onlyNamed = false;          // leave the port list alone
  std::string baudText;            // the default speed when it is no number
  bool firstOnly = false;          // stop at the first port that answers
};

// A port the search tried and how it answered.
struct PortTried {
  std::string port;
  Outcome outcome;
  std::string firstLine;  // the first line that came back, if any
};

struct PhoneSearchResult {
  std::vector<std::string> found;  // where a phone answered, in the order tried
  std::vector<PortTried> tried;
};

// The ports where a phone answered; `onFound` hears of each at once. A port
// that can't be opened (held by another program, gone) is skipped with a
// note on `reporter`. Only listed ports and named ones are ever opened.
PhoneSearchResult FindPhones(const PhoneSearch& search, StderrReporter& reporter,
                             const std::function<void(const std::string&)>& onFound = {});

// Each port that opened and what it answered, a line each, below a line
// that says no phone answered (or, verbose, below the ports found); an
// error's lines when `asError`. A search that had no port to try says that
// instead.
void SayWhatPortsAnswered(const PhoneSearchResult& result, StderrReporter& reporter, bool asError);

// For `--port auto`: the first port where a phone answers, said on
// `reporter`; nothing, after the error and what each port answered, when
// none does.
std::optional<std::string> ChooseAutoPort(const std::string& storedPort,
                                          const std::string& baudText, StderrReporter& reporter);

}  // namespace zorvik::cli
