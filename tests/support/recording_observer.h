// A CaptureObserver that remembers everything it was told, in order, with
// the status texts the system makes of it (phone/step_status.h), for tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "phone/capture_observer.h"

namespace zorvik::testing {

class RecordingObserver : public CaptureObserver {
 public:
  struct Chunk {
    std::int64_t offset;
    std::size_t size;
  };

  void StepStarted(Step step, std::string_view about) override;
  void StepSucceeded(Step step) override;
  void FileAnnounced(std::int64_t size) override { announced.push_back(size); }
  void ChunkArrived(std::int64_t offset, std::span<const std::uint8_t> data) override;
  void LineSent(std::string_view line) override { sent.emplace_back(line); }
  void LineReceived(std::string_view line) override { received.emplace_back(line); }

  std::vector<Step> started;
  std::vector<Step> succeeded;
  // The system's status texts, in the order they would be shown.
  std::vector<std::string> statuses;
  std::vector<std::int64_t> announced;
  std::vector<Chunk> chunks;
  std::vector<std::string> sent;
  std::vector<std::string> received;
};

}  // namespace zorvik::testing
