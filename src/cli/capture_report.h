// A capture as zorvik-cli shows it while it runs: the system's status texts
// (phone/step_status.h) in the language in use, and the transfer's progress.
#pragma once

#include "phone/capture_observer.h"
#include "stderr_reporter.h"
#include "text/language.h"

namespace zorvik::cli {

class CaptureReport final : public CaptureObserver {
 public:
  CaptureReport(StderrReporter& reporter, Language language)
      : reporter_(reporter), language_(language) {}

  void StepStarted(Step step, std::string_view about) override;
  void StepSucceeded(Step step) override;
  void FileAnnounced(std::int64_t size) override;
  void ChunkArrived(std::int64_t offset, std::span<const std::uint8_t> data) override;

  // The capture has ended: the bar goes, the live line stays above what follows.
  void Ended();

 private:
  StderrReporter& reporter_;
  Language language_;
};

}  // namespace zorvik::cli
