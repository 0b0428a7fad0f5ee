// How the capture engine talks to the person at the desk. The window and the
// command line each implement it; the engine knows nothing of either.
//
// All texts are UTF-8.
#pragma once

#include <cstdint>
#include <string_view>

namespace zorvik {

inline constexpr std::string_view kAppCaption = "Zorvik";

class Reporter {
 public:
  virtual ~Reporter() = default;

  // The one-line status panel.
  virtual void SetStatus(std::string_view text) = 0;
  // A modal error box; `caption` is "Zorvik" or empty (the system's default).
  virtual void ShowError(std::string_view text, std::string_view caption) = 0;

  // The progress bar of a file transfer.
  virtual void SetProgressMax(std::int32_t max) = 0;
  virtual void SetProgressPosition(std::int32_t position) = 0;
  virtual void SetProgressVisible(bool visible) = 0;
  virtual void AdvanceProgress(std::int32_t by) = 0;

  // Let the window repaint (its pending messages, never its input).
  virtual void ProcessMessages() = 0;

  // Busy: the capture button and then the window disabled. Idle: the window
  // and then the capture button enabled again.
  virtual void SetBusy(bool busy) = 0;
};

}  // namespace zorvik
