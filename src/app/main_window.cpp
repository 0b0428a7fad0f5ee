#include "main_window.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QShowEvent>
#include <algorithm>
#include <exception>
#include <utility>

#include "frame/frame_texts.h"
#include "frame/image_format.h"
#include "frame/raw_file.h"
#include "link/port_list.h"
#include "picture_menu.h"
#include "picture_view.h"
#include "port_combo_box.h"
#include "qt_path.h"
#include "save_target.h"
#include "screen_place.h"
#include "settings/series_settings.h"
#include "settings/settings.h"
#include "settings/settings_path.h"
#include "sys/atomic_file.h"
#include "text/fill_in.h"
#include "window_icon.h"
#include "window_layout.h"
#include "window_texts.h"
#include "zoom_window.h"

namespace zorvik::app {
namespace {

// Ports and speeds are 8-bit text in the system's code page (a Windows port's
// name is ASCII); paths take qt_path.h's way.
std::string Local8Bit(const QString& text) { return text.toLocal8Bit().toStdString(); }

QFont WindowFont() {
  const QString family = QStringLiteral("MS Sans Serif");
  QFont font = QFontDatabase::families().contains(family, Qt::CaseInsensitive)
                   ? QFont(family)
                   : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  font.setPixelSize(11);
  return font;
}

QFrame* MakeBevel(QWidget* parent, const char* name, QRect geometry) {
  auto* bevel = new QFrame(parent);
  bevel->setObjectName(QLatin1String(name));
  bevel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  bevel->setLineWidth(1);
  bevel->setGeometry(geometry);
  return bevel;
}

QLabel* MakeLabel(QWidget* parent, const char* name, WindowText text, QRect geometry) {
  auto* label = new QLabel(QText(text), parent);
  label->setObjectName(QLatin1String(name));
  label->setGeometry(geometry);
  // Labels size themselves to their text, as the form's do: the sizes given
  // are those of its own font, and a wider fallback font must not clip.
  const QSize fit = label->sizeHint();
  label->resize(std::max(geometry.width(), fit.width()), std::max(geometry.height(), fit.height()));
  return label;
}

QPushButton* MakeButton(QWidget* parent, const char* name, WindowText text, QRect geometry) {
  auto* button = new QPushButton(QText(text), parent);
  button->setObjectName(QLatin1String(name));
  button->setGeometry(geometry);
  button->setAutoDefault(false);
  button->setDefault(false);
  return button;
}

// A pick list: nothing can be typed into it, and Tab passes it by.
void SetUpPickList(QComboBox* list, const char* name, QRect geometry) {
  list->setObjectName(QLatin1String(name));
  list->setEditable(false);
  list->setFocusPolicy(Qt::ClickFocus);
  list->setGeometry(geometry);
}

}  // namespace

TMain::TMain(const WindowOptions& options)
    : QWidget(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                           Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint),
      ownDialogs_(options.dialogs != nullptr ? nullptr : std::make_unique<QtDialogs>()),
      dialogs_(options.dialogs != nullptr ? options.dialogs : ownDialogs_.get()),
      listPorts_(options.listPorts ? options.listPorts : PortLister(ListPorts)),
      executablePath_(options.executablePath.empty()
                          ? PathFromQt(QCoreApplication::applicationFilePath())
                          : options.executablePath) {
  BuildControls();
  picture_.FillWhite();
  Img->SetPicture(picture_);
  frameBuffer_ = std::make_unique<FrameBuffer>();
  FormCreate();
}

void TMain::BuildControls() {
  setObjectName(QStringLiteral("Main"));
  setWindowTitle(QText(WindowText::kCaption));
  setWindowIcon(WindowIcon());
  setFixedSize(layout::kClientArea);
  PlaceOnScreen();
  setFont(WindowFont());
  setBackgroundRole(QPalette::Button);
  setAutoFillBackground(true);
  setAcceptDrops(true);

  // In the order of the form: later siblings lie on top of earlier ones.
  Bevel1 = MakeBevel(this, "Bevel1", layout::Bevel1);
  Img = new PictureView(this);
  Img->setObjectName(QStringLiteral("Img"));
  Img->setGeometry(layout::Img);
  Bevel2 = MakeBevel(this, "Bevel2", layout::Bevel2);
  Label3 = MakeLabel(this, "Label3", WindowText::kPortLabel, layout::Label3);
  Label4 = MakeLabel(this, "Label4", WindowText::kSpeedLabel, layout::Label4);
  bnOpen = MakeButton(this, "bnOpen", WindowText::kOpenButton, layout::bnOpen);
  bnSave = MakeButton(this, "bnSave", WindowText::kSaveButton, layout::bnSave);
  Button1 = MakeButton(this, "Button1", WindowText::kExitButton, layout::Button1);
  cbComPort = new PortComboBox(this);
  SetUpPickList(cbComPort, "cbComPort", layout::cbComPort);
  cbBaudRate = new QComboBox(this);
  SetUpPickList(cbBaudRate, "cbBaudRate", layout::cbBaudRate);
  cbBaudRate->addItems({"9600", "19200", "38400", "57600", "115200", "230400", "250000", "460800",
                        "921600", "1250000"});
  cbBaudRate->setCurrentIndex(4);
  bnGetScreenShot =
      MakeButton(this, "bnGetScreenShot", WindowText::kCaptureButton, layout::bnGetScreenShot);

  lbStatus = new QLabel(QText(WindowText::kGreeting, {Text(WindowText::kCaptureButton)}), this);
  lbStatus->setObjectName(QStringLiteral("lbStatus"));
  lbStatus->setGeometry(layout::lbStatus);
  lbStatus->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  lbStatus->setLineWidth(1);
  lbStatus->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  lbStatus->setIndent(2);

  ProgressBar1 = new QProgressBar(lbStatus);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setGeometry(lbStatus->contentsRect());
  ProgressBar1->setTextVisible(false);
  // Over the bar, in every style, when a transfer shows its percent and time left.
  ProgressBar1->setAlignment(Qt::AlignCenter);
  ProgressBar1->setRange(0, 20);
  ProgressBar1->setValue(0);
  ProgressBar1->hide();

  OpenDlg = {{QText(WindowText::kFilterScreenshot), QText(WindowText::kFilterRaw),
              QText(WindowText::kFilterAnyFile)},
             QStringLiteral("raw")};
  SaveDlg = {{QText(WindowText::kFilterBmp), QText(WindowText::kFilterPng)}, QStringLiteral("bmp")};

  setTabOrder(bnOpen, bnSave);
  setTabOrder(bnSave, Button1);
  setTabOrder(Button1, bnGetScreenShot);
  bnOpen->setFocus();

  connect(bnOpen, &QPushButton::clicked, this, [this] { Guarded([this] { bnOpenClick(); }); });
  connect(bnSave, &QPushButton::clicked, this, [this] { Guarded([this] { bnSaveClick(); }); });
  connect(Button1, &QPushButton::clicked, this, [this] { Guarded([this] { Button1Click(); }); });
  connect(bnGetScreenShot, &QPushButton::clicked, this,
          [this] { Guarded([this] { bnGetScreenShotClick(); }); });
  connect(cbComPort, &QComboBox::currentIndexChanged, this, &TMain::ShowPortTip);

  // Esc is the exit button's key, unless it stops the captures under way;
  // Ctrl+C copies the picture.
  escape_ = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape_, &QShortcut::activated, this, [this] {
    if (controller_ != nullptr && controller_->Busy()) {
      controller_->Stop();
    } else {
      Button1->click();
    }
  });
  connect(new QShortcut(QKeySequence::Copy, this), &QShortcut::activated, this,
          [this] { Guarded([this] { CopyPicture(); }); });
}

// The settings file is read before the ports are listed: on POSIX the stored
// port joins the list when it is a device outside the usual names (a
// pseudo-terminal, a by-id link).
void TMain::FormCreate() {
  iniFileName_ = SettingsFile(executablePath_);
  const Settings settings = Settings::Load(iniFileName_);
  const std::string& storedPort = settings.port;

  for (const std::string& port : listPorts_(storedPort)) {
    const QString name = QString::fromLocal8Bit(port.data(), qsizetype(port.size()));
    cbComPort->addItem(name, name);
  }
  // A stored port that is only unplugged stays, marked, so that the phone
  // can be plugged in later and the setting is not lost at exit. Another
  // spelling of a listed port ("com3", "COM3:") is no port of its own.
  const QString stored = QString::fromLocal8Bit(storedPort.data(), qsizetype(storedPort.size()));
  if (!stored.isEmpty() && cbComPort->findData(stored) < 0 && !SpellsListedPort(stored)) {
    const std::string shown = stored.toStdString();
    cbComPort->addItem(QText(WindowText::kNotPresent, {shown}), stored);
    cbComPort->setItemData(cbComPort->count() - 1, QText(WindowText::kNotPresentTip, {shown}),
                           Qt::ToolTipRole);
  }
  if (cbComPort->count() == 0) {
    bnGetScreenShot->setEnabled(false);
  } else {
    cbComPort->setCurrentIndex(0);
  }
  // Byte by byte and case-sensitive: "com3" does not pick COM3.
  for (int i = 0; i < cbComPort->count(); ++i) {
    if (Local8Bit(cbComPort->itemData(i).toString()) == storedPort) {
      cbComPort->setCurrentIndex(i);
      break;
    }
  }
  ShowPortTip();

  const QString baudText = QString::fromStdString(settings.baudText);
  const int item = cbBaudRate->findText(baudText, Qt::MatchFixedString | Qt::MatchCaseSensitive);
  if (item >= 0) {
    cbBaudRate->setCurrentIndex(item);
  } else if (baudText.toInt() > 0) {
    // A speed of the user's own, such as 500000, joins the list so that it
    // shows, is used and is written back; nonsense leaves 115200 selected.
    cbBaudRate->addItem(baudText);
    cbBaudRate->setCurrentIndex(cbBaudRate->count() - 1);
  }

  pimsMode_ = settings.pims;

  // The interval stored is only the repeat dialog's offer: nothing repeats
  // until it is confirmed.
  const SeriesSettings series = SeriesSettings::Load(iniFileName_);
  zoom_ = series.zoom;
  controller_ = std::make_unique<CaptureController>(series);
  ShowController();
  BuildMenu();
  // Where the pictures go, said at once: a click saves into a folder.
  if (!series.folder.empty()) {
    SetStatus(QText(WindowText::kSavingInto, {PathForText(series.folder)}));
  }
}

void TMain::BuildMenu() {
  menu_ = new PictureMenu(Img, this,
                          {[this] { Guarded([this] { CopyPicture(); }); }, [this] { OpenZoom(); },
                           [this] { ChooseFolder(); }, [this] { StopSaving(); },
                           [this] { StartRun(RunMode::kLive); }, [this] { AskRepeat(); }});
  menu_->SetSaving(PathToQt(controller_->Folder()));
  menu_->SetRepeatSeconds(controller_->RepeatSeconds());
}

void TMain::ShowController() {
  CaptureController* c = controller_.get();
  connect(c, &CaptureController::runStarted, this, &TMain::RunStarted);
  connect(c, &CaptureController::runEnded, this, &TMain::RunEnded);
  connect(c, &CaptureController::captureStarted, this, [this] { growing_.Start(picture_); });
  connect(c, &CaptureController::fileStarted, this, [this] {
    growing_.Restart();
    ShowPicture(growing_.Shown());
  });
  connect(c, &CaptureController::chunkArrived, this, &TMain::ShowRows);
  connect(c, &CaptureController::frameTaken, this, [this](const FrameBuffer& frame) {
    *frameBuffer_ = frame;
    ShowFrame();
  });
  connect(c, &CaptureController::captureFailed, this, [this] { ShowPicture(picture_); });
  connect(c, &CaptureController::statusShown, this, &TMain::SetStatus);
  connect(c, &CaptureController::barShown, this, &TMain::ShowBar);
  connect(c, &CaptureController::errorShown, this,
          [this](const QString& text) { ShowError(text, QText(WindowText::kCaption), true); });
}

TMain::~TMain() {
  frameBuffer_.reset();
  const SeriesSettings series = controller_->SeriesToSave(
      zoomWindow_ != nullptr ? std::clamp(zoomWindow_->Zoom(), kMinZoom, kMaxZoom) : zoom_);
  // A capture under way ends here, and gives its port back.
  controller_.reset();
  Settings settings;
  settings.port = SelectedPort();
  settings.baudText = Local8Bit(cbBaudRate->currentText());
  settings.pims = pimsMode_;
  // Said once, for the first write that failed: settings that were not kept
  // would otherwise be found missing only at the next start.
  std::optional<Error> failure = MakeSettingsFolder(iniFileName_);
  if (!failure) failure = settings.Save(iniFileName_);
  if (!failure) failure = series.Save(iniFileName_);
  if (failure) {
    const std::string& reason = failure->ReasonOrText();
    dialogs_->ShowError(nullptr,
                        {QText(WindowText::kSettingsNotSaved, {PathForText(iniFileName_), reason}),
                         QText(WindowText::kCaption), true});
  }
}

void TMain::bnOpenClick() {
  const std::optional<FileChoice> choice = dialogs_->ChooseOpenFile(this, OpenDlg);
  if (choice) {
    OpenRawFile(choice->path);
  }
}

void TMain::OpenRawFile(const QString& path) {
  RawFileSize size;
  const RawLoadResult result = LoadRawFile(PathFromQt(path), *frameBuffer_, size);
  if (result != RawLoadResult::kOk) {
    ShowError(FromUtf8(RawLoadMessage(result, Language::kRussian)), QString(), false);
    return;
  }
  ShowFrame();
  // A file that is not one whole frame is shown all the same; the status
  // says so, since the picture alone can't.
  SetStatus(size.bytes == RawFrameSize && !size.atLeast
                ? FromUtf8(Text(FrameText::kFileOpened, Language::kRussian)) +
                      QFileInfo(path).fileName()
                : FromUtf8(RawSizeNote(size, Language::kRussian)));
}

void TMain::ShowFrame() {
  ConvertFrame(*frameBuffer_, picture_);
  ShowPicture(picture_);
}

void TMain::ShowPicture(const Picture& picture) {
  Img->SetPicture(picture);
  FollowInZoom();
}

void TMain::ShowRows(std::int64_t offset, const QByteArray& bytes) {
  const std::optional<RowSpan> rows =
      growing_.Add(offset, std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                     std::size_t(bytes.size())));
  if (!rows) return;
  Img->SetRows(growing_.Shown(), rows->first, rows->last);
  FollowInZoom();
}

// A hidden zoom window is given the picture when it opens: sharing the image
// with it now would only make the next rows copy the whole of it.
void TMain::FollowInZoom() {
  if (zoomWindow_ != nullptr && zoomWindow_->isVisible()) zoomWindow_->SetImage(Img->Image());
}

void TMain::ShowBar(const BarState& bar) {
  ProgressBar1->setMaximum(bar.maximum);
  ProgressBar1->setValue(std::clamp(bar.value, ProgressBar1->minimum(), bar.maximum));
  ProgressBar1->setFormat(bar.text);
  ProgressBar1->setTextVisible(!bar.text.isEmpty());
  ProgressBar1->setVisible(bar.visible);
}

void TMain::bnSaveClick() {
  const std::optional<FileChoice> choice = dialogs_->ChooseSaveFile(this, SaveDlg);
  if (!choice) {
    return;
  }
  const SaveTarget target = ResolveSaveTarget(PathFromQt(choice->path), choice->filterIndex);
  const Result<std::vector<std::uint8_t>> image = EncodeImage(picture_, target.format);
  const std::optional<Error> failure =
      image ? WriteFileAtomically(target.path, *image) : image.error();
  if (failure) {
    const std::string& reason = failure->ReasonOrText();
    ShowError(FromUtf8(FillIn(Text(FrameText::kCannotWriteFile, Language::kRussian),
                              {PathForText(target.path), reason})),
              QText(WindowText::kCaption), true);
    return;
  }
  SetStatus(FromUtf8(Text(FrameText::kPictureSaved, Language::kRussian)) +
            QFileInfo(PathToQt(target.path)).fileName());
}

void TMain::SetStatus(const QString& text) {
  lbStatus->setText(text);
  emit statusShown(text);
}

void TMain::Button1Click() { close(); }

void TMain::bnGetScreenShotClick() {
  if (controller_->Busy()) {
    controller_->Stop();
  } else {
    StartRun(RunMode::kOnce);
  }
}

void TMain::StartRun(RunMode mode) {
  CaptureLine line;
  line.port = SelectedPort();
  line.portShown = cbComPort->currentData().toString().toStdString();
  line.baudText = Local8Bit(cbBaudRate->currentText());
  line.pimsMode = pimsMode_;
  line.settingsFile = iniFileName_;
  controller_->Start(mode, line);
}

std::vector<QWidget*> TMain::Controls() const {
  return {Img, bnOpen, bnSave, Button1, cbComPort, Label3, Label4, cbBaudRate};
}

void TMain::RunStarted() {
  for (QWidget* control : Controls()) control->setEnabled(false);
  bnGetScreenShot->setText(QText(WindowText::kStopButton));
  inputGuard_.Begin({bnGetScreenShot, escape_});
}

void TMain::RunEnded() {
  inputGuard_.End();
  for (QWidget* control : Controls()) control->setEnabled(true);
  bnGetScreenShot->setText(QText(WindowText::kCaptureButton));
  if (std::exchange(closeAfterRun_, false)) close();
}

void TMain::OpenZoom() {
  if (zoomWindow_ == nullptr) zoomWindow_ = new ZoomWindow(this);
  zoomWindow_->SetImage(Img->Image());
  zoomWindow_->Open(zoom_);
}

void TMain::ChooseFolder() {
  const std::optional<QString> chosen =
      dialogs_->ChooseFolder(this, PathToQt(controller_->Folder()));
  if (!chosen) return;
  const std::string folder = PathFromQt(*chosen);
  menu_->SetSaving(PathToQt(folder));
  SetStatus(QText(WindowText::kSavingInto, {PathForText(folder)}));
  controller_->SetFolder(folder);
}

void TMain::StopSaving() {
  controller_->SetFolder({});
  menu_->SetSaving(QString());
}

// The run starts as the dialog is confirmed: the interval is the one asked.
void TMain::AskRepeat() {
  const std::optional<int> seconds = dialogs_->AskRepeatSeconds(this, controller_->RepeatSeconds());
  if (!seconds) return;
  controller_->SetRepeatSeconds(*seconds);
  menu_->SetRepeatSeconds(controller_->RepeatSeconds());
  StartRun(RunMode::kRepeat);
}

void TMain::ShowError(const QString& text, const QString& caption, bool foreground) {
  dialogs_->ShowError(this, Message{text, caption, foreground});
}

void TMain::ShowPortTip() {
  const QVariant tip = cbComPort->currentData(Qt::ToolTipRole);
  cbComPort->setToolTip(tip.isValid() ? tip.toString() : cbComPort->currentText());
}

std::string TMain::SelectedPort() const { return Local8Bit(cbComPort->currentData().toString()); }

bool TMain::SpellsListedPort(const QString& name) const {
  for (int i = 0; i < cbComPort->count(); ++i) {
    const QString item = cbComPort->itemData(i).toString();
    if (item.compare(name, Qt::CaseInsensitive) == 0 ||
        (item + QLatin1Char(':')).compare(name, Qt::CaseInsensitive) == 0) {
      return true;
    }
  }
  return false;
}

void TMain::PlaceOnScreen() {
  const QRect frame = frameGeometry();
  const QRect outer = OuterRect(frame, geometry());
  // move() places the frame; the rectangle fitted may start before it.
  const QPoint frameInOuter = frame.topLeft() - outer.topLeft();
  QScreen* screen = QGuiApplication::screenAt(QRect(kHomePosition, outer.size()).center());
  if (screen == nullptr) screen = QGuiApplication::screenAt(kHomePosition);
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) {
    move(kHomePosition);
    return;
  }
  move(FitOnScreen(kHomePosition, outer.size(), screen->availableGeometry()) + frameInOuter);
}

// Once the native window exists its frame is known (on Windows at least), so
// the place is checked again with the frame before the window appears.
void TMain::showEvent(QShowEvent* event) {
  if (!shownOnce_ && !event->spontaneous()) {
    shownOnce_ = true;
    PlaceOnScreen();
  }
  QWidget::showEvent(event);
}

void TMain::CopyPicture() { QGuiApplication::clipboard()->setImage(Img->Image()); }

void TMain::Guarded(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& error) {
    ShowError(QString::fromUtf8(error.what()), QText(WindowText::kCaption), true);
  } catch (...) {
    ShowError(QString(), QText(WindowText::kCaption), true);
  }
}

void TMain::closeEvent(QCloseEvent* event) {
  if (controller_->Busy()) {
    closeAfterRun_ = true;
    controller_->Stop();
    event->ignore();
    return;
  }
  // The zoom window goes with the window it belongs to.
  if (zoomWindow_ != nullptr) zoomWindow_->close();
  event->accept();
}

namespace {

QString DroppedFile(const QMimeData* mime) {
  if (mime == nullptr || !mime->hasUrls() || mime->urls().isEmpty()) {
    return {};
  }
  const QUrl url = mime->urls().constFirst();
  return url.isLocalFile() ? url.toLocalFile() : QString();
}

}  // namespace

void TMain::dragEnterEvent(QDragEnterEvent* event) {
  if (!controller_->Busy() && !DroppedFile(event->mimeData()).isEmpty()) {
    event->acceptProposedAction();
  }
}

void TMain::dropEvent(QDropEvent* event) {
  const QString path = DroppedFile(event->mimeData());
  if (controller_->Busy() || path.isEmpty()) {
    return;
  }
  event->acceptProposedAction();
  Guarded([this, &path] { OpenRawFile(path); });
}

}  // namespace zorvik::app
