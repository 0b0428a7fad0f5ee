// A capture as zorvik-cli shows it while it runs: the system's status texts
// (phone/step_status.h) in the language in use, and the transfer's progress.
#pragma once

#include "phone/capture_observer.h"
#include "phone/phone_texts.h"
#include "stderr_reporter.h"

namespace zorvik::cli {

class CaptureReport final : public CaptureObserver {
 public:
  CaptureReport(StderrReporter& reporter, const PhoneTexts& texts)
      : reporter_(reporter), texts_(texts) {}

  void StepStarted(Step step, std::string_view about) override;
  void StepSucceeded(Step step) override;
  void FileAnnounced(std::int64_t size) override;
  void ChunkArrived(std::int64_t offset, std::span<const std::uint8_t> data) override;

  // The capture has ended: the bar goes, the live line stays above what follows.
  void Ended();

 private:
  StderrReporter& reporter_;
  const PhoneTexts& texts_;
};

}  // namespace zorvik::cli
