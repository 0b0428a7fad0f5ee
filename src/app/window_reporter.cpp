#include "window_reporter.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>

#include "main_window.h"

namespace zorvik::app {
namespace {

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

}  // namespace

void WindowReporter::SetStatus(std::string_view text) { window_.SetStatus(FromUtf8(text)); }

void WindowReporter::ShowError(std::string_view text, std::string_view caption) {
  window_.ShowError(FromUtf8(text), FromUtf8(caption), !caption.empty());
}

void WindowReporter::SetProgressMax(std::int32_t max) {
  window_.ProgressBar1->setMaximum(std::max(max, window_.ProgressBar1->minimum()));
}

void WindowReporter::SetProgressPosition(std::int32_t position) {
  QProgressBar& bar = *window_.ProgressBar1;
  bar.setValue(std::clamp(position, bar.minimum(), bar.maximum()));
}

void WindowReporter::SetProgressVisible(bool visible) { window_.ProgressBar1->setVisible(visible); }

void WindowReporter::AdvanceProgress(std::int32_t by) {
  QProgressBar& bar = *window_.ProgressBar1;
  const std::int64_t next = std::int64_t{bar.value()} + by;
  bar.setValue(int(std::clamp<std::int64_t>(next, bar.minimum(), bar.maximum())));
  // A whole transfer at 115200 bit/s takes some 15 s: show every chunk.
  ProcessMessages();
}

// While busy, input reaches the guard and is dropped there; held back
// instead, it would all be carried out once the capture is over.
void WindowReporter::ProcessMessages() {
  QCoreApplication::processEvents(
      window_.inputGuard_.Active() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
}

void WindowReporter::SetBusy(bool busy) {
  if (busy) {
    window_.bnGetScreenShot->setEnabled(false);
    window_.setEnabled(false);
    window_.inputGuard_.Begin();
  } else {
    window_.inputGuard_.End();
    window_.setEnabled(true);
    window_.bnGetScreenShot->setEnabled(true);
  }
}

}  // namespace zorvik::app
