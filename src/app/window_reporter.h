// The capture engine's reports shown on the window: the status line, the
// error box, the progress bar, repaints during a transfer, busy and idle.
#pragma once

#include "phone/reporter.h"

namespace zorvik::app {

class TMain;

class WindowReporter final : public Reporter {
 public:
  explicit WindowReporter(TMain& window) : window_(window) {}

  void SetStatus(std::string_view text) override;
  void ShowError(std::string_view text, std::string_view caption) override;
  void SetProgressMax(std::int32_t max) override;
  void SetProgressPosition(std::int32_t position) override;
  void SetProgressVisible(bool visible) override;
  void AdvanceProgress(std::int32_t by) override;
  void ProcessMessages() override;
  void SetBusy(bool busy) override;

 private:
  TMain& window_;
};

}  // namespace zorvik::app
