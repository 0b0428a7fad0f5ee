// The window's captures, run beside it: each on a thread of its own while
// the window goes on drawing, one after another in live mode, every N
// seconds when repeating, and each kept in the series folder before the
// phone's copy is deleted when that mode is on. It has no widgets: it
// reports by signals, on the thread it lives on (the window's), in the
// order the system always showed a capture, and the window shows them.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "frame/frame.h"
#include "link/port_backend.h"
#include "phone/capture_session.h"
#include "settings/series_settings.h"

class QTimer;

namespace zorvik::app {

// Where the captures of a run go, as the window's lists show it when the
// run starts.
struct CaptureLine {
  std::string port;       // in the system's code page, as the session opens it
  std::string portShown;  // UTF-8, as the status names it
  std::string baudText;
  bool pimsMode = false;
  std::string settingsFile;  // ImagePath is read from it at every capture
};

enum class RunMode {
  kOnce,    // "Снимок..."
  kLive,    // the next capture as soon as one ends
  kRepeat,  // every RepeatSeconds(), counted from each start
};

// The progress bar as the captures leave it.
struct BarState {
  bool visible = false;
  int maximum = 20;
  int value = 0;
  QString text;  // empty: none shown
};

// The interval the repeat dialog offers before one was chosen.
inline constexpr int kDefaultRepeatSeconds = 10;

class CaptureController final : public QObject {
  Q_OBJECT

 public:
  explicit CaptureController(const SeriesSettings& settings,
                             PortBackend& backend = SystemPortBackend(), QObject* parent = nullptr);
  // A capture under way is stopped and awaited: the port is given back.
  ~CaptureController() override;
  CaptureController(const CaptureController&) = delete;
  CaptureController& operator=(const CaptureController&) = delete;

  // Nothing while a run is under way.
  void Start(RunMode mode, const CaptureLine& line);
  // Ends the run: a capture under way stops within a slice of 20 ms, the
  // phone keeping its copy, and says so.
  void Stop();
  // From Start until runEnded.
  bool Busy() const { return busy_; }
  RunMode Mode() const { return mode_; }

  // Series mode: on in `folder` (a box says so at once when it takes no
  // files), or off with "".
  void SetFolder(const std::string& folder);
  const std::string& Folder() const { return folder_; }
  // The interval of repeated captures; kDefaultRepeatSeconds until one is set.
  int RepeatSeconds() const;
  void SetRepeatSeconds(int seconds);
  // The folder and the interval as the settings file keeps them.
  SeriesSettings SeriesToSave(int zoom) const;

 signals:
  void runStarted(zorvik::app::RunMode mode);
  // The run is over, the bar hidden, the port given back.
  void runEnded();

  // A capture begins: the picture grows over the one shown now.
  void captureStarted();
  // The phone announced the file (again): the picture starts afresh.
  void fileStarted();
  // The file's bytes at `offset`, as they came.
  void chunkArrived(qint64 offset, const QByteArray& data);
  // The new frame, to keep and draw; the status follows.
  void frameTaken(const zorvik::FrameBuffer& frame);
  // The capture ended without a frame: the picture before comes back.
  void captureFailed();

  void statusShown(const QString& text);
  void barShown(const zorvik::app::BarState& bar);
  // A box captioned "Zorvik"; the run waits for it.
  void errorShown(const QString& text);

 private:
  class Relay;
  struct Kept {
    std::string saved;    // the file written in the series folder
    std::string failure;  // why it could not be, for the box
  };

  void StartCapture();
  CaptureRequest MakeRequest(const std::shared_ptr<Kept>& kept) const;
  // Nothing is read from the phone only to be lost.
  bool FolderUsable();

  // What the session's thread reports, on this object's thread.
  void OnStepStarted(Step step, const std::string& about);
  void OnStepSucceeded(Step step);
  void OnFileAnnounced(std::int64_t size);
  void OnChunk(std::int64_t offset, const QByteArray& data, std::uint64_t elapsedMs);
  void OnFinished(const CaptureResult& result, const Kept& kept);

  void ShowOutcome(const Outcome& outcome);
  void ShowBar() { emit barShown(bar_); }
  // The bar's text during a transfer, with the rate in live mode.
  QString ProgressText(std::int64_t position, std::uint64_t elapsedMs) const;
  void Continue(bool taken);
  void EndRun();

  PortBackend& backend_;
  std::string folder_;
  int repeatSeconds_ = 0;  // 0: none chosen
  QTimer* next_;

  bool busy_ = false;
  bool stopping_ = false;
  RunMode mode_ = RunMode::kOnce;
  CaptureLine line_;
  int taken_ = 0;  // pictures of this run
  std::optional<double> perMinute_;
  std::chrono::steady_clock::time_point runStart_;
  std::chrono::steady_clock::time_point captureStart_;
  BarState bar_;

  // The session outlives the thread that runs it.
  std::unique_ptr<CaptureSession> session_;
  std::thread worker_;
};

}  // namespace zorvik::app
