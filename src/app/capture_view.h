// A capture as the window shows it: the status line, the progress bar and
// the repaints while it runs, the window busy meanwhile, and at the end
// what the window's table (outcome_view.h) says of how it ended. It touches
// only the controls it is given.
#pragma once

#include <QString>
#include <functional>

#include "input_guard.h"
#include "phone/capture_observer.h"
#include "phone/outcome.h"

class QProgressBar;
class QPushButton;
class QWidget;

namespace zorvik::app {

class CaptureView final : public CaptureObserver {
 public:
  struct Controls {
    QWidget* window = nullptr;
    QPushButton* captureButton = nullptr;
    QProgressBar* bar = nullptr;
    InputGuard* inputGuard = nullptr;
    std::function<void(const QString& text)> setStatus;
    std::function<void(const QString& text)> showError;  // captioned "Zorvik"
  };

  explicit CaptureView(Controls controls) : controls_(std::move(controls)) {}

  // The capture button and then the window disabled for its lifetime; at
  // its end the bar hidden, the window and then the button enabled again,
  // however the capture ended.
  class Busy {
   public:
    explicit Busy(CaptureView& view);
    ~Busy();
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

   private:
    CaptureView& view_;
  };

  void StepStarted(Step step, std::string_view about) override;
  void StepSucceeded(Step step) override;
  void FileAnnounced(std::int64_t size) override;
  void ChunkArrived(std::int64_t offset, std::span<const std::uint8_t> data) override;

  // How the capture, or the deletion of the phone's copy, ended; `port` as listed.
  void ShowOutcome(const Outcome& outcome, const std::string& port);

 private:
  // Lets the window repaint (its pending messages, never its input).
  void Repaint();
  void SetStatus(std::string_view text);
  void SetBarPosition(std::int64_t position);

  Controls controls_;
};

}  // namespace zorvik::app
