// TMain, the one window of Zorvik: the phone's screen on the left, four
// buttons and the two serial settings on the right, the status line below.
// It is the form: it holds the frame, the picture and the settings, hands
// the person's requests to its CaptureController, and shows what that
// reports while the captures run beside it.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "capture_controller.h"
#include "dialogs.h"
#include "frame/frame.h"
#include "frame/growing_picture.h"
#include "input_guard.h"

class QComboBox;
class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QShortcut;

namespace zorvik::app {

class PictureMenu;
class PictureView;
class ZoomWindow;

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
  // Frees the frame, stops a capture under way (the port given back) and
  // writes the settings; says so in a box when they could not be written.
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
  // The picture that is saved and copied: the last whole frame, never part
  // of one that is still coming.
  const Picture& CurrentPicture() const { return picture_; }
  CaptureController& Controller() const { return *controller_; }
  PictureMenu& Menu() const { return *menu_; }
  // Null until first opened.
  ZoomWindow* Zoom() const { return zoomWindow_; }
  void OpenZoom();

  // The handlers, as the buttons call them (exceptions already caught).
  void bnOpenClick();
  void bnSaveClick();
  void Button1Click();
  // One capture; during a run of captures, "Стоп".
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
  // During a run the close box stops it, and the window closes once it has.
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void BuildControls();
  void BuildMenu();
  void ShowController();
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
  // Runs a handler; an exception that leaves it is shown captioned "Zorvik".
  void Guarded(const std::function<void()>& handler);

  // Captures, as the lists stand now.
  void StartRun(RunMode mode);
  void RunStarted();
  void RunEnded();
  // The picture area, and the zoom window that follows it.
  void ShowPicture(const Picture& picture);
  void ShowRows(std::int64_t offset, const QByteArray& bytes);
  void FollowInZoom();
  void ShowBar(const BarState& bar);
  void ChooseFolder();
  void StopSaving();
  void AskRepeat();
  // What is greyed while captures run: all but the capture button.
  std::vector<QWidget*> Controls() const;

  std::unique_ptr<QtDialogs> ownDialogs_;
  Dialogs* dialogs_;
  PortLister listPorts_;
  std::string executablePath_;

  std::string iniFileName_;
  InputGuard inputGuard_{*this};
  bool pimsMode_ = false;
  std::unique_ptr<FrameBuffer> frameBuffer_;
  Picture picture_;
  GrowingPicture growing_;
  std::unique_ptr<CaptureController> controller_;
  PictureMenu* menu_ = nullptr;       // a child of the picture
  ZoomWindow* zoomWindow_ = nullptr;  // a child of the window
  int zoom_ = kDefaultZoom;           // until the zoom window is made
  QShortcut* escape_ = nullptr;
  bool closeAfterRun_ = false;
  bool shownOnce_ = false;
};

}  // namespace zorvik::app
