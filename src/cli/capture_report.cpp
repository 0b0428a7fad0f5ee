#include "capture_report.h"

#include "phone/step_status.h"

namespace zorvik::cli {

void CaptureReport::StepStarted(Step step, std::string_view about) {
  const std::string status = StatusAtStart(step, about, language_);
  if (!status.empty()) reporter_.SetStatus(status);
}

void CaptureReport::StepSucceeded(Step step) {
  const std::string_view status = StatusAtSuccess(step, language_);
  if (!status.empty()) reporter_.SetStatus(status);
  if (step == Step::kReadFile) reporter_.SetProgressPosition(0);
}

void CaptureReport::FileAnnounced(std::int64_t size) {
  reporter_.SetProgressMax(size);
  reporter_.SetProgressVisible(true);
}

void CaptureReport::ChunkArrived(std::int64_t /*offset*/, std::span<const std::uint8_t> data) {
  reporter_.AdvanceProgress(static_cast<std::int64_t>(data.size()));
}

void CaptureReport::Ended() {
  reporter_.SetProgressVisible(false);
  reporter_.EndLiveLine();
}

}  // namespace zorvik::cli
