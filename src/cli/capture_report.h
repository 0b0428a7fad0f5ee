// A capture as zorvik-cli shows it while it runs: the system's status texts
// (phone/step_status.h) in the language in use, the transfer's progress,
// and for the verbose every line to and from the phone with its time.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "phone/capture_observer.h"
#include "stderr_reporter.h"
#include "text/language.h"

namespace zorvik::cli {

class CaptureReport final : public CaptureObserver {
 public:
  CaptureReport(StderrReporter& reporter, Language language)
      : reporter_(reporter), language_(language), start_(std::chrono::steady_clock::now()) {}

  void StepStarted(Step step, std::string_view about) override;
  void StepSucceeded(Step step) override;
  void FileAnnounced(std::int64_t size) override;
  void ChunkArrived(std::int64_t offset, std::span<const std::uint8_t> data) override;
  void LineSent(std::string_view line) override;
  void LineReceived(std::string_view line) override;

  // The capture has ended: the bar goes, the live line stays above what follows.
  void Ended();

 private:
  std::uint64_t ElapsedMs() const;

  StderrReporter& reporter_;
  Language language_;
  std::chrono::steady_clock::time_point start_;
};

// One line of the dialogue as the verbose see it: the seconds since the
// capture began, ">" for a line sent or "<" for one received, and the line
// with its control bytes and backslashes written out ("\r", "\x00"), cut
// after a few hundred bytes with its length said. No I/O.
std::string WireLine(std::uint64_t elapsedMs, bool sent, std::string_view line);

}  // namespace zorvik::cli
