// A Reporter that remembers everything it was told, in order, for tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "phone/reporter.h"

namespace zorvik::testing {

class RecordingReporter : public Reporter {
 public:
  struct Box {
    std::string text;
    std::string caption;
  };

  void SetStatus(std::string_view text) override;
  void ShowError(std::string_view text, std::string_view caption) override;
  void SetProgressMax(std::int32_t max) override { progressMax = max; }
  void SetProgressPosition(std::int32_t position) override { progressPosition = position; }
  void SetProgressVisible(bool visible) override { progressVisible = visible; }
  void AdvanceProgress(std::int32_t by) override { progressPosition += by; }
  void ProcessMessages() override { ++messagePumps; }
  void SetBusy(bool busy) override;

  // The texts, in the order they were set; `status` is the last one.
  std::vector<std::string> statuses;
  std::string status;
  std::vector<Box> boxes;
  std::int32_t progressMax = 20;
  std::int32_t progressPosition = 0;
  bool progressVisible = false;
  int messagePumps = 0;
  bool busy = false;
  int idleCalls = 0;  // how often the window was handed back
};

}  // namespace zorvik::testing
