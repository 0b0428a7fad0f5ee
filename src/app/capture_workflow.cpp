/*
 * Runs captures through the host's callbacks, once per click or again and again on a single-shot
 * timer, and in series mode writes each frame into a folder. A click enters CaptureClicked; during
 * a run, ScheduleNext arms the timer and RepeatTick captures and calls it again, until
 * StopRepeating clears the flag. CaptureOnce probes the folder first, then gives the host
 * SaveInFolder as the keep callback. An empty folder_ means no saving, and a repeatSeconds_ of 0
 * means single captures.
 */
#include "capture_workflow.h"

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

#include "dialogs.h"
#include "frame/frame_texts.h"
#include "frame/image_format.h"
#include "frame/picture_names.h"
#include "menu_texts.h"
#include "picture_menu.h"
#include "qt_path.h"
#include "sys/file_path.h"
#include "sys/folder_probe.h"
#include "text/fill_in.h"
#include "zoom_window.h"

namespace zorvik::app {
namespace {

const QString kCaption = QStringLiteral("Zorvik");

// A modal box of someone else's (a dialog from the menu) is no time to
// start a capture: the next try comes a moment later.
constexpr int kRetryMs = 200;

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

}  // namespace

// The base class reads host.window before host_ is moved from host, and host_ is declared ahead of
// idleText_, so the button's label is read through the filled member, before a run can change it.
CaptureWorkflow::CaptureWorkflow(Host host, const SeriesSettings& settings)
    : QObject(host.window),
      host_(std::move(host)),
      folder_(settings.folder),
      repeatSeconds_(settings.repeatSeconds),
      zoom_(settings.zoom),
      timer_(new QTimer(this)),
      idleText_(host_.captureButton->text()) {
  timer_->setSingleShot(true);
  connect(timer_, &QTimer::timeout, this, [this] { RepeatTick(); });
  menu_ = new PictureMenu(host_.picture, host_.window,
                          {host_.copy, [this] { OpenZoom(); }, [this] { ChooseFolder(); },
                           [this] { StopSaving(); }, [this] { AskRepeat(); }});
  menu_->SetSaving(!folder_.empty());
}

CaptureWorkflow::~CaptureWorkflow() = default;

SeriesSettings CaptureWorkflow::CurrentSettings() const {
  const int zoom =
      zoomWindow_ != nullptr ? std::clamp(zoomWindow_->Zoom(), kMinZoom, kMaxZoom) : zoom_;
  return {folder_, repeatSeconds_, zoom};
}

void CaptureWorkflow::CaptureClicked() {
  if (StopRepeating()) return;
  if (repeatSeconds_ == 0) {
    CaptureOnce();
    return;
  }
  // Set before the first capture, so that an unusable folder can clear it through StopRepeating
  // inside CaptureOnce; ScheduleNext then arms nothing.
  repeating_ = true;
  host_.captureButton->setText(QString::fromUtf8(kStopText));
  CaptureOnce();
  ScheduleNext();
}

bool CaptureWorkflow::StopRepeating() {
  if (!repeating_) return false;
  repeating_ = false;
  timer_->stop();
  host_.captureButton->setText(idleText_);
  return true;
}

void CaptureWorkflow::ScheduleNext() {
  if (!repeating_) return;
  // Counted from the last capture's start: with an interval of 10 s, a capture of 4 s leaves a
  // wait of 6000 ms, while one of 13 s gives -3000, raised to 0.
  const auto next = lastStart_ + std::chrono::seconds(repeatSeconds_);
  const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(
      next - std::chrono::steady_clock::now());
  // A capture that took longer than the interval is followed at once.
  timer_->start(int(std::max<std::int64_t>(0, wait.count())));
}

void CaptureWorkflow::RepeatTick() {
  if (!repeating_) return;
  if (QApplication::activeModalWidget() != nullptr || !host_.captureButton->isEnabled()) {
    timer_->start(kRetryMs);
    return;
  }
  CaptureOnce();
  ScheduleNext();
}

void CaptureWorkflow::CaptureOnce() {
  lastStart_ = std::chrono::steady_clock::now();
  if (folder_.empty()) {
    host_.capture({});
    return;
  }
  // Nothing is read from the phone only to be lost.
  if (!FolderUsable()) {
    StopRepeating();
    return;
  }
  std::string saved;
  // The lambda writes to a local variable, so the host must not call it after capture returns. The
  // status below needs both a drawn frame and a written file.
  const bool shown = host_.capture(
      [this, &saved](const FrameBuffer& frame) { return SaveInFolder(frame, saved); });
  if (shown && !saved.empty()) {
    host_.setStatus(FromUtf8(Text(FrameText::kPictureSaved, Language::kRussian)) +
                    QFileInfo(PathToQt(saved)).fileName());
  }
}

bool CaptureWorkflow::FolderUsable() {
  const std::optional<Error> problem = ProbeFolderForWriting(folder_);
  if (!problem) return true;
  ShowError(FromUtf8(FillIn(kFolderUnusable, {PathForText(folder_), problem->reason})));
  return false;
}

bool CaptureWorkflow::SaveInFolder(const FrameBuffer& frame, std::string& saved) {
  Picture picture;
  ConvertFrame(frame, picture);
  const std::string path = PathText(FsPath(folder_) / DefaultImageNameNow());
  const Result<std::vector<std::uint8_t>> png = EncodeImage(picture, ImageFormat::kPng);
  // Starts as the intended path, so that an encoding error, which skips the write, still has a
  // file to name in the box.
  std::string failed = path;
  const Result<std::string> written =
      png ? WriteUnderFreeName(path, *png, &failed) : Result<std::string>(png.error());
  if (!written) {
    const Error& error = written.error();
    ShowError(
        FromUtf8(FillIn(Text(FrameText::kCannotWriteFile, Language::kRussian),
                        {PathForText(failed), error.reason.empty() ? error.text : error.reason})));
    return false;
  }
  saved = *written;
  return true;
}

void CaptureWorkflow::ShowError(const QString& text) {
  host_.dialogs->ShowError(host_.window, Message{text, kCaption, true});
}

void CaptureWorkflow::PictureShown() {
  if (zoomWindow_ != nullptr) zoomWindow_->SetImage(host_.image());
}

void CaptureWorkflow::OpenZoom() {
  if (zoomWindow_ == nullptr) {
    zoomWindow_ = new ZoomWindow(host_.window);
    // Only a new window needs the picture here; PictureShown keeps an existing one up to date.
    zoomWindow_->SetImage(host_.image());
  }
  zoomWindow_->Open(zoom_);
}

void CaptureWorkflow::ChooseFolder() {
  const std::optional<QString> chosen =
      host_.dialogs->ChooseFolder(host_.window, PathToQt(folder_));
  if (!chosen) return;
  folder_ = PathFromQt(*chosen);
  menu_->SetSaving(true);
  // The chosen folder stays even when this probe fails: the box informs the user, and CaptureOnce
  // probes again before each capture.
  FolderUsable();
}

void CaptureWorkflow::StopSaving() {
  folder_.clear();
  menu_->SetSaving(false);
}

void CaptureWorkflow::AskRepeat() {
  const std::optional<int> seconds = host_.dialogs->AskRepeatSeconds(host_.window, repeatSeconds_);
  if (!seconds) return;
  // A timer already running keeps its old wait; the new interval counts from the next
  // ScheduleNext.
  repeatSeconds_ = std::clamp(*seconds, 0, kMaxRepeatSeconds);
  if (repeatSeconds_ == 0) StopRepeating();
}

}  // namespace zorvik::app
