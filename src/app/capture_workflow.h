// The capture workflow beside the window's fixed layout: the picture's
// context menu, the zoom window, series mode (every capture saved into a
// folder at once, under a free time-stamped name) and repeated captures. The
// window's controls stay as they are; TMain hands over the click on
// "Снимок..." and each picture it shows, and runs each capture itself.
#pragma once

#include <QObject>
#include <QString>
#include <chrono>
#include <functional>
#include <string>

#include "frame/frame.h"
#include "settings/series_settings.h"

class QImage;
class QPushButton;
class QTimer;

namespace zorvik::app {

class Dialogs;
class PictureMenu;
class ZoomWindow;

class CaptureWorkflow final : public QObject {
 public:
  // Keeps the frame before the phone's copy is deleted; false, after saying
  // why, when it could not (the copy then stays on the phone).
  using KeepFrame = std::function<bool(const FrameBuffer& frame)>;

  struct Host {
    QWidget* window = nullptr;
    QWidget* picture = nullptr;
    QPushButton* captureButton = nullptr;
    Dialogs* dialogs = nullptr;
    // One whole capture; `keep` (may be empty) as the capture request's.
    // True when the new frame was drawn.
    std::function<bool(const KeepFrame& keep)> capture;
    std::function<void(const QString& status)> setStatus;
    std::function<void()> copy;
    std::function<QImage()> image;  // the picture at 1x
  };

  CaptureWorkflow(Host host, const SeriesSettings& settings);
  ~CaptureWorkflow() override;

  // As they stand now, for the settings file.
  SeriesSettings CurrentSettings() const;

  // The capture button: one capture; with an interval, a run of them, or
  // the end of the run under way.
  void CaptureClicked();
  bool Repeating() const { return repeating_; }
  // Ends a run of captures; false when none was going.
  bool StopRepeating();

  // A new picture is shown: the zoom window follows it.
  void PictureShown();

  // What the menu's items do.
  void OpenZoom();
  void ChooseFolder();
  void StopSaving();
  void AskRepeat();

  PictureMenu& Menu() const { return *menu_; }
  ZoomWindow* Zoom() const { return zoomWindow_; }

 private:
  void CaptureOnce();
  void ScheduleNext();
  void RepeatTick();
  // Nothing when the folder takes files, else the box is shown and false.
  bool FolderUsable();
  bool SaveInFolder(const FrameBuffer& frame, std::string& saved);
  void ShowError(const QString& text);

  Host host_;
  std::string folder_;  // a path, as the program holds one; empty: series mode off
  int repeatSeconds_ = 0;
  int zoom_ = kDefaultZoom;
  PictureMenu* menu_;
  ZoomWindow* zoomWindow_ = nullptr;
  QTimer* timer_;
  QString idleText_;
  bool repeating_ = false;
  std::chrono::steady_clock::time_point lastStart_{};
};

}  // namespace zorvik::app
