/*
 * Appends each event to a public list in order of arrival; a step's status text is added only when
 * it isn't empty.
 */
#include "recording_observer.h"

#include "phone/step_status.h"

namespace zorvik::testing {

void RecordingObserver::StepStarted(Step step, std::string_view about) {
  started.push_back(step);
  if (std::string status = StatusAtStart(step, about); !status.empty()) {
    statuses.push_back(std::move(status));
  }
}

void RecordingObserver::StepSucceeded(Step step) {
  succeeded.push_back(step);
  if (const std::string_view status = StatusAtSuccess(step); !status.empty()) {
    statuses.emplace_back(status);
  }
}

void RecordingObserver::ChunkArrived(std::int64_t offset, std::span<const std::uint8_t> data) {
  // Keeps the offset and length alone, so a test can check how chunks join.
  chunks.push_back({offset, data.size()});
}

}  // namespace zorvik::testing
