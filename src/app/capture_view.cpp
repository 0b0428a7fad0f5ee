#include "capture_view.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QWidget>
#include <algorithm>
#include <limits>

#include "outcome_view.h"
#include "phone/outcome_text.h"
#include "phone/step_status.h"
#include "text/fill_in.h"

namespace zorvik::app {
namespace {

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The steps after whose status the window repaints: the first of the
// set-up, and each of the file operations.
bool RepaintsAt(Step step) {
  return step == Step::kReset || step == Step::kChangeDir || step == Step::kReadFile ||
         step == Step::kDeleteFile;
}

}  // namespace

CaptureView::Busy::Busy(CaptureView& view) : view_(view) {
  view_.controls_.captureButton->setEnabled(false);
  view_.controls_.window->setEnabled(false);
  view_.controls_.inputGuard->Begin();
}

CaptureView::Busy::~Busy() {
  view_.controls_.bar->setVisible(false);
  view_.controls_.inputGuard->End();
  view_.controls_.window->setEnabled(true);
  view_.controls_.captureButton->setEnabled(true);
}

// While busy, input reaches the guard and is dropped there; held back
// instead, it would all be carried out once the capture is over.
void CaptureView::Repaint() {
  QCoreApplication::processEvents(
      controls_.inputGuard->Active() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
}

void CaptureView::SetStatus(std::string_view text) { controls_.setStatus(FromUtf8(text)); }

void CaptureView::SetBarPosition(std::int64_t position) {
  QProgressBar& bar = *controls_.bar;
  bar.setValue(int(std::clamp<std::int64_t>(position, bar.minimum(), bar.maximum())));
}

void CaptureView::StepStarted(Step step, std::string_view about) {
  const std::string status = StatusAtStart(step, about);
  if (status.empty()) return;
  SetStatus(status);
  if (RepaintsAt(step)) Repaint();
}

void CaptureView::StepSucceeded(Step step) {
  const std::string_view status = StatusAtSuccess(step);
  if (!status.empty()) SetStatus(status);
  // The bar stays, at its start, until the capture ends.
  if (step == Step::kReadFile) SetBarPosition(0);
}

void CaptureView::FileAnnounced(std::int64_t size) {
  QProgressBar& bar = *controls_.bar;
  bar.setMaximum(
      int(std::clamp<std::int64_t>(size, bar.minimum(), std::numeric_limits<int>::max())));
  bar.setVisible(true);
}

// A whole transfer at 115200 bit/s takes some 15 s: show every chunk.
void CaptureView::ChunkArrived(std::int64_t offset, std::span<const std::uint8_t> data) {
  SetBarPosition(offset + static_cast<std::int64_t>(data.size()));
  Repaint();
}

void CaptureView::ShowOutcome(const Outcome& outcome, const std::string& port) {
  const OutcomeView view = ViewOf(outcome);
  const std::string text = FailureText(outcome);
  if (view.box) controls_.showError(FromUtf8(text));
  switch (view.status) {
    case StatusAfter::kKept:
      break;
    case StatusAfter::kEmptied:
      SetStatus("");
      break;
    case StatusAfter::kFailure:
      SetStatus(text);
      break;
    case StatusAfter::kPort:
      SetStatus(FillIn(kCannotOpenPort, {port, outcome.reason}));
      break;
    case StatusAfter::kStopped:
      SetStatus(kStoppedStatus);
      break;
  }
  if (view.bar == BarAfter::kReset) SetBarPosition(0);
  if (view.bar != BarAfter::kUntouched) controls_.bar->setVisible(false);
}

}  // namespace zorvik::app
