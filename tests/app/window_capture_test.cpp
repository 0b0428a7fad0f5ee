// Whole captures through the window, against the virtual phone on a real
// pseudo-terminal: each runs beside the window, which shows what it tells.
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>

#include "failure_text.h"
#include "link/port_list.h"
#include "settings/profile.h"
#include "vphone/test_card.h"
#include "vphone_process.h"
#include "window_fixture.h"

namespace zorvik::app::testing {
namespace {

// What the window looked like each time a status text was shown.
struct StatusSeen {
  std::string text;
  bool showsARun;
};

class PaintCounter final : public QObject {
 public:
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      ++paints;
    }
    return false;
  }
};

class WindowCaptureTest : public WindowTest {
 protected:
  // Starts the phone and stores its terminal as the port, with `extraIni`
  // lines in section General.
  void StartPhone(std::vector<std::string> args = {}, const std::string& extraIni = "") {
    phone_ = zorvik::testing::VphoneProcess::Start(std::move(args));
    ASSERT_TRUE(phone_.has_value()) << "the virtual phone did not start";
    WriteIni("[General]\r\nComPort=" + phone_->Path() + "\r\n" + extraIni);
  }

  // The window over the real port list, recording what a capture shows.
  TMain& MakeCaptureWindow() {
    WindowOptions options = Options();
    options.listPorts = [this](const std::string& stored) {
      listerCalls.push_back(stored);
      return ListPorts(stored);
    };
    window = std::make_unique<TMain>(options);
    QObject::connect(window.get(), &TMain::statusShown, [this](const QString& text) {
      statuses.push_back({text.toStdString(), ShowsARun(*window)});
    });
    QObject::connect(window->ProgressBar1, &QProgressBar::valueChanged,
                     [this](int value) { progress.push_back(value); });
    window->ProgressBar1->installEventFilter(&paintCounter);
    window->lbStatus->installEventFilter(&paintCounter);
    return *window;
  }

  std::vector<std::string> StatusTexts() const {
    std::vector<std::string> texts;
    for (const StatusSeen& seen : statuses) {
      texts.push_back(seen.text);
    }
    return texts;
  }

  const std::string& PhonePath() const { return phone_->Path(); }

  std::vector<std::string> PhoneLines() const { return phone_->ReceivedLinesOnceQuiet(); }

  bool PhoneGot(const std::string& line) const {
    const auto lines = PhoneLines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  // A click on "Снимок..." and the capture's end.
  void Capture() {
    window->bnGetScreenShot->click();
    ASSERT_TRUE(WaitUntilIdle(*window));
  }

  void ExpectIdleAgain() { EXPECT_TRUE(ShowsIdle(*window)); }

  std::vector<StatusSeen> statuses;
  std::vector<int> progress;
  PaintCounter paintCounter;

 private:
  std::optional<zorvik::testing::VphoneProcess> phone_;
};

TEST_F(WindowCaptureTest, CaptureShowsThePhonesScreen) {
  ASSERT_NO_FATAL_FAILURE(StartPhone());
  TMain& main = MakeCaptureWindow();
  ASSERT_EQ(main.cbComPort->currentText().toStdString(), listerCalls.at(0));
  main.show();
  ASSERT_NO_FATAL_FAILURE(Capture());

  EXPECT_EQ(StatusTexts(), (std::vector<std::string>{
                               "Инициализация телефона", "Сохранение копии экрана",
                               "Переход в каталог: /", "Готово.", "Чтение файла: screenshot.raw",
                               "Готово.", "Удаление файла: screenshot.raw", "Готово.", "Готово."}));
  for (const StatusSeen& seen : statuses) EXPECT_TRUE(seen.showsARun) << seen.text;
  ExpectIdleAgain();
  EXPECT_TRUE(dialogs.errors.empty());

  // The bar ran up to the file's size, chunk by chunk, and the window
  // repainted on the way.
  EXPECT_EQ(main.ProgressBar1->maximum(), int(RawFrameSize));
  ASSERT_GE(progress.size(), 3u);
  const auto top = std::max_element(progress.begin(), progress.end());
  EXPECT_EQ(*top, int(RawFrameSize));
  EXPECT_TRUE(std::is_sorted(progress.begin(), top));
  EXPECT_EQ(progress.back(), 0);
  EXPECT_GT(paintCounter.paints, 3);

  FrameBuffer card;
  card.Load(vphone::MakeTestCard());
  EXPECT_EQ(ComparePictures(Converted(card), main.CurrentPicture()), "");
  EXPECT_EQ(ComparePictures(Converted(card), GrabPicture(main)), "");
  EXPECT_TRUE(PhoneGot("AT+FSCD=\"/\""));
  EXPECT_TRUE(PhoneGot("AT+FSFE=-1,\"screenshot.raw\""));
  EXPECT_FALSE(PhoneGot("AT+FSIF"));
}

TEST_F(WindowCaptureTest, FailedCaptureKeepsThePreviousPicture) {
  ASSERT_NO_FATAL_FAILURE(StartPhone({"--bad-crc", "1"}));
  TMain& main = MakeCaptureWindow();
  const FrameBuffer before = PatternFrame(11);
  WriteFile(Path("before.raw"), {before.Bytes().begin(), before.Bytes().end()});
  dialogs.openAnswers.push_back(FileChoice{QString::fromStdString(Path("before.raw").string()), 1});
  main.bnOpen->click();
  bool busyBehindTheBox = false;
  dialogs.onError = [&](const Message&) { busyBehindTheBox = ShowsARun(main); };

  ASSERT_NO_FATAL_FAILURE(Capture());

  ASSERT_TRUE(ShownZorvikBox(dialogs.errors));
  EXPECT_EQ(dialogs.errors[0].text, QString::fromUtf8("Ошибка контрольной суммы."));
  EXPECT_TRUE(busyBehindTheBox);
  EXPECT_EQ(main.lbStatus->text(), QString());
  EXPECT_EQ(ComparePictures(Converted(before), main.CurrentPicture()), "");
  EXPECT_EQ(ComparePictures(Converted(before), GrabPicture(main)), "");
  ExpectIdleAgain();
  EXPECT_FALSE(PhoneGot("AT+FSFE=-1,\"screenshot.raw\"")) << "the file stays on the phone";
}

// What the window shows for each way a capture ends, from the table it keeps:
// a box or none, then the status line, the window handed back, and the
// earlier picture kept; the phone keeps its copy.
TEST_F(WindowCaptureTest, EachFailureShowsWhatItsRowSays) {
  const struct {
    const char* name;
    std::vector<std::string> phone;
    const char* box;  // "" for none
    const char* status;
  } rows[] = {
      {"the phone has no copy", {"--no-file"}, "Ошибка:  Файл не найден.", ""},
      {"an empty copy", {"--announce", "0"}, "Телефон передал пустой файл.", ""},
      {"a file header without a size",
       {"--header-size", "none"},
       "Неверный ответ телефона: в заголовке файла нет размера.",
       ""},
      {"empty chunks", {"--empty-chunks"}, "Неверный ответ телефона: пустой блок данных.", ""},
      {"the directory change not echoed", {"--no-echo-for", "fscd"}, "", "Переход в каталог: /"},
      {"no answer to the directory change", {"--hang-at", "fscd"}, "", "Телефон не отвечает"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    dialogs.errors.clear();
    ASSERT_NO_FATAL_FAILURE(StartPhone(row.phone));
    TMain& main = MakeCaptureWindow();
    bool busyBehindTheBox = false;
    dialogs.onError = [&](const Message&) { busyBehindTheBox = ShowsARun(main); };
    ASSERT_NO_FATAL_FAILURE(Capture());
    if (*row.box != '\0') {
      ASSERT_TRUE(ShownZorvikBox(dialogs.errors));
      EXPECT_EQ(dialogs.errors[0].text, QString::fromUtf8(row.box));
      EXPECT_TRUE(busyBehindTheBox);
    } else {
      EXPECT_TRUE(dialogs.errors.empty());
    }
    EXPECT_EQ(main.lbStatus->text(), QString::fromUtf8(row.status));
    ExpectIdleAgain();
    Picture white;
    white.FillWhite();
    EXPECT_EQ(ComparePictures(white, main.CurrentPicture()), "");
    EXPECT_FALSE(PhoneGot("AT+FSFE=-1,\"screenshot.raw\""));
    window.reset();
  }
}

// The phone refuses the deletion: its box comes before the new picture,
// which is shown all the same, and the status ends as "Готово.".
TEST_F(WindowCaptureTest, ARefusedDeletionShowsItsBoxThenThePicture) {
  ASSERT_NO_FATAL_FAILURE(StartPhone({"--cme", "fsfe=4"}));
  TMain& main = MakeCaptureWindow();
  bool oldPictureBehindTheBox = false;
  Picture white;
  white.FillWhite();
  dialogs.onError = [&](const Message&) {
    oldPictureBehindTheBox = ComparePictures(white, main.CurrentPicture()).empty();
  };
  ASSERT_NO_FATAL_FAILURE(Capture());
  ASSERT_TRUE(ShownZorvikBox(dialogs.errors));
  EXPECT_EQ(dialogs.errors[0].text, QString::fromUtf8("Ошибка:  4"));
  EXPECT_TRUE(oldPictureBehindTheBox);
  EXPECT_EQ(StatusTexts().back(), "Готово.");
  FrameBuffer card;
  card.Load(vphone::MakeTestCard());
  EXPECT_EQ(ComparePictures(Converted(card), main.CurrentPicture()), "");
  ExpectIdleAgain();
}

// ImagePath is read at every capture, so that a folder put into the file by
// hand counts without a restart; PIMS&FM mode and the speed come from start.
TEST_F(WindowCaptureTest, EachCaptureReadsTheImagePathAnew) {
  ASSERT_NO_FATAL_FAILURE(
      StartPhone({"--screen-dir", "/Pictures"}, "BaudRate=57600\r\nPIMS_mode=1\r\n"));
  TMain& main = MakeCaptureWindow();
  EXPECT_EQ(main.cbBaudRate->currentText(), QStringLiteral("57600"));

  // No Phone section yet: the phone is looked at in "/", where no copy lies.
  ASSERT_NO_FATAL_FAILURE(Capture());
  EXPECT_TRUE(PhoneGot("AT+FSIF"));
  EXPECT_TRUE(PhoneGot("AT+FSCD=\"/\""));
  const std::vector<std::string> texts = StatusTexts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Инициализация режима PIMS&FM"), texts.end());
  ASSERT_TRUE(ShownZorvikBox(dialogs.errors));
  Picture white;
  white.FillWhite();
  EXPECT_EQ(ComparePictures(white, main.CurrentPicture()), "");
  ExpectIdleAgain();

  ASSERT_EQ(zorvik::testing::FailureText(
                WriteProfileString("Phone", "ImagePath", "/Pictures", IniPath())),
            "");
  statuses.clear();
  ASSERT_NO_FATAL_FAILURE(Capture());
  EXPECT_TRUE(PhoneGot("AT+FSCD=\"/Pictures\""));
  EXPECT_EQ(dialogs.errors.size(), 1u);
  EXPECT_EQ(StatusTexts().back(), "Готово.");
  FrameBuffer card;
  card.Load(vphone::MakeTestCard());
  EXPECT_EQ(ComparePictures(Converted(card), main.CurrentPicture()), "");
  ExpectIdleAgain();
}

// A port that is gone by the time of the click: the status line says so with
// the system's reason, no box, and the window is handed back.
TEST_F(WindowCaptureTest, PortThatDoesNotOpenSaysWhyAndChangesNothingElse) {
  const std::string port = Path("no-such-tty").string();
  ports = {port};
  TMain& main = MakeWindow();
  QObject::connect(&main, &TMain::statusShown, [this](const QString& text) {
    statuses.push_back({text.toStdString(), false});
  });
  ASSERT_NO_FATAL_FAILURE(Capture());
  EXPECT_EQ(StatusTexts(), (std::vector<std::string>{"Не удалось открыть порт " + port +
                                                     ": No such file or directory"}));
  EXPECT_TRUE(dialogs.errors.empty());
  ExpectIdleAgain();
  Picture white;
  white.FillWhite();
  EXPECT_EQ(ComparePictures(white, main.CurrentPicture()), "");
}

// The phone plugged in after the window started: the stored port, kept
// though it wasn't there at start, captures once it is.
TEST_F(WindowCaptureTest, StoredPortPluggedInLaterCaptures) {
  const std::filesystem::path link = Path("phone-by-id");
  WriteIni("[General]\r\nComPort=" + link.string() + "\r\n");
  TMain& main = MakeCaptureWindow();
  EXPECT_EQ(main.cbComPort->currentText().toStdString(), link.string() + " (нет)");

  ASSERT_NO_FATAL_FAILURE(Capture());
  ASSERT_EQ(StatusTexts().size(), 1u) << "a port that doesn't open says only that";
  EXPECT_EQ(StatusTexts()[0].rfind("Не удалось открыть порт " + link.string() + ": ", 0), 0u)
      << StatusTexts()[0];
  ExpectIdleAgain();

  ASSERT_NO_FATAL_FAILURE(StartPhone());
  std::filesystem::create_symlink(PhonePath(), link);
  ASSERT_NO_FATAL_FAILURE(Capture());
  EXPECT_EQ(StatusTexts().back(), "Готово.");
  FrameBuffer card;
  card.Load(vphone::MakeTestCard());
  EXPECT_EQ(ComparePictures(Converted(card), main.CurrentPicture()), "");
  CloseWindow();
  EXPECT_NE(ReadIni().find("ComPort=" + link.string() + "\r\n"), std::string::npos) << ReadIni();
}

}  // namespace
}  // namespace zorvik::app::testing
