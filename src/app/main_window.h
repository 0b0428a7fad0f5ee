// TMain, the one window of Zorvik: the phone's screen on the left, four
// buttons and the two serial settings on the right, the status line below.
// It owns every piece of the program's state and only shows; a
// CaptureSession does the phone work and CaptureView shows what it tells.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "capture_workflow.h"
#include "dialogs.h"
#include "frame/frame.h"
#include "input_guard.h"

class QComboBox;
class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;

namespace zorvik::app {

class PictureView;

using PortLister = std::function<std::vector<std::string>(const std::string& storedPort)>;

// What the program takes from its surroundings; the defaults are the real ones.
struct WindowOptions {
  std::string executablePath;  // empty: this process's; SettingsFile() follows from it
  PortLister listPorts;        // empty: ListPorts
  Dialogs* dialogs = nullptr;  // null: QFileDialog and QMessageBox
};

class TMain final : public QWidget {
  Q_OBJECT

 public:
  // Builds the window and runs FormCreate; the window is not shown yet.
  explicit TMain(const WindowOptions& options = {});
  // Frees the frame and writes the settings; says so in a box when they
  // could not be written.
  ~TMain() override;
  TMain(const TMain&) = delete;
  TMain& operator=(const TMain&) = delete;

  // The controls, in the order of their declaration.
  PictureView* Img;
  QPushButton* bnOpen;
  QPushButton* bnSave;
  QPushButton* Button1;
  QFrame* Bevel1;
  FileDialogSetup OpenDlg;
  FileDialogSetup SaveDlg;
  QComboBox* cbComPort;
  QLabel* Label3;
  QLabel* Label4;
  QComboBox* cbBaudRate;
  QPushButton* bnGetScreenShot;
  QFrame* Bevel2;
  QLabel* lbStatus;
  QProgressBar* ProgressBar1;

  const std::string& IniFileName() const { return iniFileName_; }
  bool PimsMode() const { return pimsMode_; }
  const Picture& CurrentPicture() const { return picture_; }
  // The context menu, the zoom window, series mode and repeating.
  CaptureWorkflow& Workflow() const { return *workflow_; }

  // The handlers, as the buttons call them (exceptions already caught).
  void bnOpenClick();
  void bnSaveClick();
  void Button1Click();
  void bnGetScreenShotClick();

  // Opens a stored raw file as bnOpenClick does once a name is chosen.
  void OpenRawFile(const QString& path);
  void ShowFrame();
  // The status line, as every status is shown (statusShown).
  void SetStatus(const QString& text);
  // A modal error box captioned "Zorvik" or, with an empty caption, the one the
  // toolkit gives a box without a caption of its own.
  void ShowError(const QString& text, const QString& caption, bool foreground);

 signals:
  // Every status text, as it is shown on lbStatus.
  void statusShown(const QString& text);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void BuildControls();
  // The closed list may show only the end of a long name: the whole of it,
  // and whether the port is there, is its tip.
  void ShowPortTip();
  // The port name of cbComPort's selected item (its text may carry a mark).
  std::string SelectedPort() const;
  // Whether `name` is a listed port in another letter case or with a colon.
  bool SpellsListedPort(const QString& name) const;
  // At its own place, or as near as the screen that holds it allows.
  void PlaceOnScreen();
  void FormCreate();
  void CopyPicture();
  // The capture of bnGetScreenShotClick, once; `keep` as the request's
  // keepFrame. True when the new frame was drawn.
  bool CaptureOnce(const CaptureWorkflow::KeepFrame& keep);
  // Runs a handler; an exception that leaves it is shown captioned "Zorvik".
  void Guarded(const std::function<void()>& handler);

  std::unique_ptr<QtDialogs> ownDialogs_;
  Dialogs* dialogs_;
  PortLister listPorts_;
  std::string executablePath_;

  std::string iniFileName_;
  InputGuard inputGuard_{*this};
  bool pimsMode_ = false;
  std::unique_ptr<FrameBuffer> frameBuffer_;
  Picture picture_;
  CaptureWorkflow* workflow_ = nullptr;  // a child of the window
  bool shownOnce_ = false;
};

// Behind a stored port that was not found at start, in the port list and its tip.
inline constexpr const char* kNotPresentMark = " (нет)";
inline constexpr const char* kNotPresentTip = ": порт не найден при запуске";

// The box at exit when the settings could not be written: the file, then
// the system's reason.
inline constexpr const char* kSettingsNotSaved = "Не могу сохранить настройки в {1}: {2}";

// The greeting on the status line at start.
inline constexpr const char* kGreeting = "Подключите телефон и нажмите «Снимок...»";

}  // namespace zorvik::app
