/*
 * Copies each text into strings of its own, since a view may not outlive the call.
 */
#include "recording_reporter.h"

namespace zorvik::testing {

void RecordingReporter::SetStatus(std::string_view text) {
  status = std::string(text);
  statuses.push_back(status);
}

void RecordingReporter::ShowError(std::string_view text, std::string_view caption) {
  boxes.push_back({std::string(text), std::string(caption)});
}

void RecordingReporter::SetBusy(bool isBusy) {
  busy = isBusy;
  // Counts calls with false, even repeated ones.
  if (!isBusy) ++idleCalls;
}

}  // namespace zorvik::testing
