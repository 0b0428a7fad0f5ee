/*
 * Runs captures one after another, each on a worker thread, and turns the session's reports into
 * signals on the controller's own thread. Start() leads to StartCapture(), whose worker posts step
 * and chunk reports and, last, the result; OnFinished() joins the worker, shows the outcome and
 * lets Continue() begin another capture, set the timer or end the run. The run's state needs no
 * lock, because the worker reaches the handlers through queued calls. An empty folder means that
 * frames are shown but not saved.
 */
#include "capture_controller.h"

#include <QMetaObject>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <limits>
#include <utility>

#include "frame/frame_texts.h"
#include "frame/image_format.h"
#include "frame/picture_names.h"
#include "outcome_view.h"
#include "phone/outcome_text.h"
#include "phone/phone_texts.h"
#include "phone/step_status.h"
#include "phone/transfer_progress.h"
#include "qt_path.h"
#include "settings/settings.h"
#include "sys/file_path.h"
#include "sys/folder_probe.h"
#include "text/fill_in.h"
#include "window_texts.h"

namespace zorvik::app {
namespace {

using Clock = std::chrono::steady_clock;

std::uint64_t MillisecondsSince(Clock::time_point start) {
  return std::uint64_t(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// Fits a 64-bit count into the bar's int: -1 becomes 0, and 3000000000 becomes 2147483647.
int BarNumber(std::int64_t value) {
  return int(std::clamp<std::int64_t>(value, 0, std::numeric_limits<int>::max()));
}

// The series file of one capture: the frame as PNG under a free name in the
// folder. The failure's words for the box, or nothing.
std::optional<std::string> SaveInFolder(const FrameBuffer& frame, const std::string& path,
                                        std::string& saved) {
  Picture picture;
  ConvertFrame(frame, picture);
  const Result<std::vector<std::uint8_t>> png = EncodeImage(picture, ImageFormat::kPng);
  // Starts as the wanted path, so that an encoding failure, where no write is tried, still has a
  // file to name.
  std::string failed = path;
  const Result<std::string> written =
      png ? WriteUnderFreeName(path, *png, &failed) : Result<std::string>(png.error());
  if (!written) {
    return FillIn(Text(FrameText::kCannotWriteFile, Language::kRussian),
                  {PathForText(failed), written.error().ReasonOrText()});
  }
  saved = *written;
  return std::nullopt;
}

}  // namespace

// The session's observer, on the session's thread: every report is carried
// over to the controller's thread as it comes, in order, and the times that
// the estimate needs are taken here, where the bytes arrive.
class CaptureController::Relay final : public CaptureObserver {
 public:
  explicit Relay(CaptureController* controller) : controller_(controller) {}

  void StepStarted(Step step, std::string_view about) override {
    // The text is copied, since the view may be gone by the time the queued call runs.
    Post([c = controller_, step, about = std::string(about)] { c->OnStepStarted(step, about); });
  }
  void StepSucceeded(Step step) override {
    Post([c = controller_, step] { c->OnStepSucceeded(step); });
  }
  void FileAnnounced(std::int64_t size) override {
    fileStart_ = Clock::now();
    Post([c = controller_, size] { c->OnFileAnnounced(size); });
  }
  void ChunkArrived(std::int64_t offset, std::span<const std::uint8_t> data) override {
    const std::uint64_t elapsedMs = MillisecondsSince(fileStart_);
    // A deep copy: the handler runs later, when the session may have reused its buffer.
    QByteArray bytes(reinterpret_cast<const char*>(data.data()), qsizetype(data.size()));
    Post([c = controller_, offset, bytes = std::move(bytes), elapsedMs] {
      c->OnChunk(offset, bytes, elapsedMs);
    });
  }

  template <typename Report>
  void Post(Report report) {
    // Dropped with the controller's other events should it go first.
    QMetaObject::invokeMethod(controller_, std::move(report), Qt::QueuedConnection);
  }

 private:
  CaptureController* controller_;
  // Set from the beginning, so that elapsed time is defined even before a file is announced.
  Clock::time_point fileStart_ = Clock::now();
};

CaptureController::CaptureController(const SeriesSettings& settings, PortBackend& backend,
                                     QObject* parent)
    : QObject(parent),
      backend_(backend),
      folder_(settings.folder),
      repeatSeconds_(settings.repeatSeconds),
      next_(new QTimer(this)) {
  // One timeout starts one capture; Continue() sets the timer again after it.
  next_->setSingleShot(true);
  connect(next_, &QTimer::timeout, this, [this] { StartCapture(); });
}

CaptureController::~CaptureController() {
  // The stop request comes before the join, which would otherwise wait for the capture to run its
  // full course. The join has to happen here, as destroying a joinable std::thread terminates the
  // program.
  if (session_) session_->RequestStop();
  if (worker_.joinable()) worker_.join();
}

void CaptureController::Start(RunMode mode, const CaptureLine& line) {
  // A second start during a run is ignored, also while a repeated run waits between captures.
  if (busy_) return;
  busy_ = true;
  stopping_ = false;
  mode_ = mode;
  line_ = line;
  taken_ = 0;
  perMinute_.reset();
  runStart_ = Clock::now();
  // Announced before the first capture, which may end the run at once over an unusable folder;
  // runEnded then still follows runStarted.
  emit runStarted(mode);
  StartCapture();
}

void CaptureController::Stop() {
  if (!busy_) return;
  // Remembered for Continue(), so that a capture which succeeds despite the request isn't followed
  // by another.
  stopping_ = true;
  // A capture under way ends by itself now, and the run with it.
  if (session_) {
    session_->RequestStop();
    return;
  }
  // Without a session the run is waiting for its timer, and no worker is left to report an end.
  EndRun();
}

void CaptureController::SetFolder(const std::string& folder) {
  folder_ = folder;
  // The probe here just tells the user early: the folder is kept even when it fails, and
  // StartCapture() probes again. A capture under way keeps the path it began with.
  if (!folder_.empty()) FolderUsable();
}

int CaptureController::RepeatSeconds() const {
  return repeatSeconds_ > 0 ? repeatSeconds_ : kDefaultRepeatSeconds;
}

void CaptureController::SetRepeatSeconds(int seconds) {
  // Zero or less becomes 1. Continue() reads the value when it sets the timer, so a wait already
  // running keeps its old length.
  repeatSeconds_ = std::clamp(seconds, 1, kMaxRepeatSeconds);
}

SeriesSettings CaptureController::SeriesToSave(int zoom) const {
  // Hands over the stored number, not RepeatSeconds(), so that an unset interval is saved as unset
  // and not as the default.
  return {folder_, repeatSeconds_, zoom};
}

bool CaptureController::FolderUsable() {
  const std::optional<Error> problem = ProbeFolderForWriting(folder_);
  if (!problem) return true;
  emit errorShown(QText(WindowText::kFolderUnusable, {PathForText(folder_), problem->reason}));
  return false;
}

CaptureRequest CaptureController::MakeRequest(const std::shared_ptr<Kept>& kept) const {
  CaptureRequest request;
  request.port = line_.port;
  request.baudText = line_.baudText;
  request.pimsMode = line_.pimsMode;
  // Read at every capture, so that a folder added by hand counts at once.
  request.imagePath = [file = line_.settingsFile] { return Settings::Load(file).imagePath; };
  if (!folder_.empty()) {
    // Named as the capture starts, which is when the phone copies its screen.
    const std::string path = PathText(FsPath(folder_) / DefaultImageNameNow());
    // Holds copies and the shared Kept, not the controller, so a later SetFolder() can't disturb
    // it. A failure is left in Kept for OnFinished() to show, and the session learns of it from
    // the false.
    request.keepFrame = [kept, path](const FrameBuffer& frame, std::span<const std::uint8_t>) {
      std::optional<std::string> failure = SaveInFolder(frame, path, kept->saved);
      if (failure) kept->failure = std::move(*failure);
      return !failure;
    };
  }
  return request;
}

void CaptureController::StartCapture() {
  // Checked before each capture, since the folder can vanish during a run. A failure here ends the
  // run without captureStarted.
  if (!folder_.empty() && !FolderUsable()) {
    EndRun();
    return;
  }
  captureStart_ = Clock::now();
  auto kept = std::make_shared<Kept>();
  session_ = std::make_unique<CaptureSession>(MakeRequest(kept), backend_);
  bar_.value = 0;
  bar_.text.clear();
  emit captureStarted();
  // The raw session pointer stays valid because session_ is reset only after the join. The
  // assignment needs the previous worker joined already, or std::thread terminates the program.
  // The result goes through the same queue as the reports, so OnFinished() comes after all of
  // them.
  worker_ = std::thread([this, session = session_.get(), kept] {
    Relay relay(this);
    CaptureResult result = session->Run(relay);
    relay.Post([this, result = std::move(result), kept] { OnFinished(result, *kept); });
  });
}

void CaptureController::OnStepStarted(Step step, const std::string& about) {
  const std::string status = StatusAtStart(step, about);
  if (!status.empty()) emit statusShown(FromUtf8(status));
}

void CaptureController::OnStepSucceeded(Step step) {
  const std::string_view status = StatusAtSuccess(step);
  if (!status.empty()) emit statusShown(FromUtf8(status));
  // The bar stays, at its start, until the capture ends.
  if (step == Step::kReadFile) {
    bar_.value = 0;
    bar_.text.clear();
    ShowBar();
  }
}

void CaptureController::OnFileAnnounced(std::int64_t size) {
  // Set before ProgressText(), which takes the total from the bar.
  bar_.maximum = BarNumber(size);
  bar_.value = 0;
  bar_.text = ProgressText(0, 0);
  bar_.visible = true;
  emit fileStarted();
  ShowBar();
}

// A whole transfer at 115200 bit/s takes some 14 s: every chunk shows.
void CaptureController::OnChunk(std::int64_t offset, const QByteArray& data,
                                std::uint64_t elapsedMs) {
  const std::int64_t position = offset + data.size();
  // Held at the announced size: offset 1000 with 500 bytes is position 1500, but with 1200
  // announced the bar stops at 1200. The text still works from 1500.
  bar_.value = std::min(BarNumber(position), bar_.maximum);
  bar_.text = ProgressText(position, elapsedMs);
  emit chunkArrived(offset, data);
  ShowBar();
}

QString CaptureController::ProgressText(std::int64_t position, std::uint64_t elapsedMs) const {
  const TransferProgress progress = EstimateTransfer(position, bar_.maximum, elapsedMs);
  const std::string percent = std::to_string(progress.percent);
  const std::string text =
      progress.secondsLeft
          ? FillIn(Text(WindowText::kProgress), {percent, ClockText(*progress.secondsLeft)})
          : FillIn(Text(WindowText::kProgressStarting), {percent});
  // The rate needs live mode and one finished frame, so the first capture of a run shows none.
  if (mode_ != RunMode::kLive || !perMinute_) return FromUtf8(text);
  char rate[32];
  std::snprintf(rate, sizeof rate, "%.1f", *perMinute_);
  std::string decimal = rate;
  // The text uses a decimal comma: a rate of 12.34 is printed as "12.3" and shown as "12,3".
  std::replace(decimal.begin(), decimal.end(), '.', ',');
  return QText(WindowText::kWithRate,
               {text, FillIn(Text(WindowText::kFramesPerMinute), {decimal})});
}

void CaptureController::OnFinished(const CaptureResult& result, const Kept& kept) {
  // The worker posted this call as its last act, so the wait is short. It must end before the
  // session is destroyed below.
  if (worker_.joinable()) worker_.join();
  const bool taken = result.Done();
  // The keeper's words come first, as when it said them itself.
  if (!kept.failure.empty()) emit errorShown(FromUtf8(kept.failure));
  if (taken) {
    // The deletion's box, where it shows one, comes before the picture.
    ShowOutcome(result.deletion);
    ++taken_;
    // An average over the whole run: 3 frames in 45000 ms give 60000 * 3 / 45000 = 4.0. The
    // minimum of 1 ms avoids a division by zero.
    perMinute_ =
        60000.0 * taken_ / double(std::max<std::uint64_t>(1, MillisecondsSince(runStart_)));
    emit frameTaken(session_->Frame());
    emit statusShown(FromUtf8(Text(PhoneText::kDone, Language::kRussian)));
    if (!kept.saved.empty()) {
      emit statusShown(FromUtf8(Text(FrameText::kPictureSaved, Language::kRussian)) +
                       FromUtf8(PathText(FsPath(kept.saved).filename())));
    }
  } else {
    emit captureFailed();
    ShowOutcome(result.outcome);
  }
  bar_.visible = false;
  ShowBar();
  // Kept until here because Frame() reads from it, and because a Stop() called from a slot above
  // then merely sets stopping_, leaving Continue() to end the run once.
  session_.reset();
  Continue(taken);
}

// Serves a failed capture and also the deletion step of a successful one, so the view decides
// separately about box, status line and bar.
void CaptureController::ShowOutcome(const Outcome& outcome) {
  const OutcomeView view = ViewOf(outcome);
  const std::string text = FailureText(outcome);
  if (view.box) emit errorShown(FromUtf8(text));
  switch (view.status) {
    case StatusAfter::kKept:
      break;
    case StatusAfter::kEmptied:
      emit statusShown(QString());
      break;
    case StatusAfter::kFailure:
      emit statusShown(FromUtf8(text));
      break;
    case StatusAfter::kPort:
      emit statusShown(QText(WindowText::kCannotOpenPort, {line_.portShown, outcome.reason}));
      break;
    case StatusAfter::kStopped:
      emit statusShown(QText(WindowText::kStopped));
      break;
  }
  if (view.bar == BarAfter::kReset) bar_.value = 0;
  // Both remaining cases hide the bar; a reset also empties it first.
  if (view.bar != BarAfter::kUntouched) {
    bar_.visible = false;
    ShowBar();
  }
}

// Live mode ends with a capture that failed, which would otherwise come
// round again at once; a repeated one waits its interval.
void CaptureController::Continue(bool taken) {
  if (stopping_ || mode_ == RunMode::kOnce || (mode_ == RunMode::kLive && !taken)) {
    EndRun();
    return;
  }
  if (mode_ == RunMode::kLive) {
    StartCapture();
    return;
  }
  // A capture that took longer than the interval is followed at once.
  const auto next = captureStart_ + std::chrono::seconds(RepeatSeconds());
  // Counted from the capture's start, so its own duration is part of the interval: at 30 s, a
  // capture of 12 s leaves 18 s to wait, and one of 40 s leaves none.
  const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now());
  next_->start(int(std::max<std::int64_t>(0, wait.count())));
}

void CaptureController::EndRun() {
  // Cancels a capture still waiting for its time.
  next_->stop();
  busy_ = false;
  stopping_ = false;
  if (bar_.visible) {
    bar_.visible = false;
    ShowBar();
  }
  // Emitted last, with busy_ already cleared, so that a slot may call Start() straight away.
  emit runEnded();
}

}  // namespace zorvik::app
