// Series mode and repeated captures through the window, against the virtual
// phone on a real pseudo-terminal, unpaced: each capture saved at once as a
// PNG read back by Qt's decoder, nothing saved or captured when it can't be
// kept, a run of captures that Стоп, Esc and the close box end, and none
// that starts by itself.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <regex>

#include "link/port_list.h"
#include "picture_menu.h"
#include "time_factor.h"
#include "vphone/test_card.h"
#include "vphone_process.h"
#include "window_fixture.h"

namespace zorvik::app::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kDeleteCommand = "AT+FSFE=-1,\"screenshot.raw\"";

class WindowSeriesTest : public WindowTest {
 protected:
  void StartPhone(std::vector<std::string> args = {}, const std::string& series = "") {
    phone_ = zorvik::testing::VphoneProcess::Start(std::move(args));
    ASSERT_TRUE(phone_.has_value()) << "the virtual phone did not start";
    WriteIni("[General]\r\nComPort=" + phone_->Path() + "\r\n" +
             (series.empty() ? "" : "[Series]\r\n" + series));
  }

  TMain& MakePhoneWindow() {
    WindowOptions options = Options();
    options.listPorts = [](const std::string& stored) { return ListPorts(stored); };
    window = std::make_unique<TMain>(options);
    QObject::connect(window.get(), &TMain::statusShown,
                     [this](const QString& text) { statuses.push_back(text.toStdString()); });
    return *window;
  }

  void ChooseFolder(const fs::path& folder) {
    dialogs.folderAnswers.push_back(QString::fromStdString(folder.string()));
    window->Menu().chooseFolderAction->trigger();
  }

  void Capture() {
    window->bnGetScreenShot->click();
    ASSERT_TRUE(WaitUntilIdle(*window));
  }

  long Heard(const std::string& line) const {
    return Count(phone_->ReceivedLinesOnceQuiet(), line);
  }
  // Without waiting for the phone to go quiet: for a wait that polls while
  // the window's events must go on.
  long HeardSoFar(const std::string& line) const { return Count(phone_->ReceivedLines(), line); }

  static long Count(const std::vector<std::string>& lines, const std::string& line) {
    return std::count(lines.begin(), lines.end(), line);
  }

  static std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  static Picture Card() {
    FrameBuffer card;
    card.Load(vphone::MakeTestCard());
    return Converted(card);
  }

  std::vector<std::string> statuses;
  std::optional<zorvik::testing::VphoneProcess> phone_;
};

// Run on the real X server as well.
TEST_F(WindowSeriesTest, SeriesModeSavesOnePixelExactPngForEachCapture) {
  ASSERT_NO_FATAL_FAILURE(StartPhone());
  TMain& main = MakePhoneWindow();
  main.show();
  const fs::path folder = Path("shots");
  fs::create_directory(folder);
  ChooseFolder(folder);
  EXPECT_TRUE(main.Menu().stopSavingAction->isEnabled());
  EXPECT_EQ(main.lbStatus->text(),
            QString::fromUtf8("Снимки сохраняются в: ") + QString::fromStdString(folder.string()));

  for (int i = 0; i < 2; ++i) ASSERT_NO_FATAL_FAILURE(Capture());

  const std::vector<std::string> names = Names(folder);
  ASSERT_EQ(names.size(), 2u);
  const std::regex form(R"(screenshot-\d{8}-\d{6}(-2)?\.png)");
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(std::regex_match(name, form));
    QImageReader reader(QString::fromStdString((folder / name).string()));
    EXPECT_EQ(reader.format(), QByteArray("png"));
    const QImage image = reader.read().convertToFormat(QImage::Format_RGB888);
    EXPECT_EQ(ComparePictures(Card(), image), "");
  }
  ASSERT_GE(statuses.size(), 2u);
  // The saved file's name comes last, after the capture's "Готово.".
  EXPECT_EQ(statuses.back().rfind("Снимок сохранён: screenshot-", 0), 0u) << statuses.back();
  EXPECT_EQ(statuses[statuses.size() - 2], "Готово.");
  const std::string savedName = statuses.back().substr(statuses.back().find(": ") + 2);
  EXPECT_NE(std::find(names.begin(), names.end(), savedName), names.end()) << savedName;
  EXPECT_TRUE(dialogs.errors.empty());
  EXPECT_EQ(Heard(kDeleteCommand), 2);
  EXPECT_EQ(ComparePictures(Card(), GrabPicture(main)), "");
}

TEST_F(WindowSeriesTest, AFailedCaptureSavesNothing) {
  ASSERT_NO_FATAL_FAILURE(StartPhone({"--bad-crc", "1"}));
  MakePhoneWindow();
  ChooseFolder(Path(""));
  const std::vector<std::string> before = Names(Path(""));
  ASSERT_NO_FATAL_FAILURE(Capture());
  ASSERT_EQ(dialogs.errors.size(), 1u);
  EXPECT_EQ(dialogs.errors[0].text, QString::fromUtf8("Ошибка контрольной суммы."));
  EXPECT_EQ(Names(Path("")), before);
  EXPECT_EQ(Heard(kDeleteCommand), 0);
}

// Reported when chosen and before the capture; the phone hears nothing, so
// no picture is read only to be lost.
TEST_F(WindowSeriesTest, AFolderThatTakesNoFilesIsReportedAndNothingIsCaptured) {
  ASSERT_NO_FATAL_FAILURE(StartPhone());
  TMain& main = MakePhoneWindow();
  const fs::path missing = Path("missing");
  ChooseFolder(missing);
  ASSERT_NO_FATAL_FAILURE(Capture());
  ASSERT_EQ(dialogs.errors.size(), 2u);
  for (const Message& box : dialogs.errors) {
    EXPECT_EQ(box.caption, QStringLiteral("Zorvik"));
    EXPECT_TRUE(box.text.startsWith(QString::fromUtf8("Не могу сохранять снимки в папку ") +
                                    QString::fromStdString(missing.string()) + ": "))
        << box.text.toStdString();
  }
  EXPECT_TRUE(phone_->ReceivedLinesOnceQuiet().empty());
  EXPECT_TRUE(ShowsIdle(main));

  // Switched off, the next click captures as ever and saves nothing.
  main.Menu().stopSavingAction->trigger();
  EXPECT_FALSE(main.Menu().stopSavingAction->isEnabled());
  ASSERT_NO_FATAL_FAILURE(Capture());
  EXPECT_EQ(dialogs.errors.size(), 2u);
  EXPECT_EQ(Heard(kDeleteCommand), 1);
  EXPECT_FALSE(fs::exists(missing));
}

// Confirming the interval starts the run: one capture at once, the next a
// second after it started; throughout, the button reads "Стоп" and the rest
// is greyed. Стоп, Esc or the close box ends the run, the last also the window.
TEST_F(WindowSeriesTest, ARunOfCapturesStartsWithItsDialogAndGoesOnUntilStopped) {
  ASSERT_NO_FATAL_FAILURE(StartPhone());
  TMain& main = MakePhoneWindow();
  main.show();
  QApplication::setActiveWindow(&main);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
  const auto startRun = [&] {
    dialogs.repeatAnswers.push_back(1);
    main.Menu().repeatAction->trigger();
  };

  const auto started = std::chrono::steady_clock::now();
  startRun();
  EXPECT_EQ(dialogs.repeatStarts, std::vector<int>{10}) << "the dialog offers 10 s at first";
  EXPECT_EQ(main.Menu().repeatAction->text(), QString::fromUtf8("Повторять каждые 1 с..."));
  ASSERT_TRUE(WaitFor([&] { return HeardSoFar(kDeleteCommand) >= 1; }, std::chrono::seconds(5)));
  EXPECT_LT(std::chrono::steady_clock::now() - started,
            zorvik::testing::Ceiling(std::chrono::milliseconds(1000)))
      << "the first capture comes at once";
  EXPECT_TRUE(ShowsARun(main));
  ASSERT_TRUE(WaitFor([&] { return HeardSoFar(kDeleteCommand) >= 2; }, std::chrono::seconds(5)));
  EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1000));
  EXPECT_TRUE(ShowsARun(main)) << "between captures as well";
  main.bnGetScreenShot->click();
  ASSERT_TRUE(WaitUntilIdle(main));
  EXPECT_TRUE(ShowsIdle(main));

  // Esc right after the first capture of the next run.
  const long before = Heard(kDeleteCommand);
  startRun();
  ASSERT_TRUE(
      WaitFor([&] { return HeardSoFar(kDeleteCommand) >= before + 1; }, std::chrono::seconds(5)));
  QTest::keyClick(&main, Qt::Key_Escape);
  ASSERT_TRUE(WaitUntilIdle(main));
  EXPECT_TRUE(main.isVisible()) << "Esc ends the run, not the window";
  QTest::qWait(1100);
  EXPECT_LE(Heard(kDeleteCommand), before + 1) << "no capture after the end";
  EXPECT_TRUE(dialogs.errors.empty());

  // The close box ends a run too, and then the window.
  startRun();
  EXPECT_FALSE(main.close()) << "the window waits for the capture to stop";
  ASSERT_TRUE(WaitUntilIdle(main));
  EXPECT_FALSE(main.isVisible());
  CloseWindow();
  EXPECT_NE(ReadIni().find("RepeatSeconds=1\r\n"), std::string::npos) << ReadIni();
}

// The interval and the folder stored are where a run would go, not a run:
// after a restart one click takes one picture, into the folder, and nothing
// follows it.
TEST_F(WindowSeriesTest, AfterARestartOneClickTakesExactlyOnePicture) {
  fs::create_directory(Path("shots"));
  ASSERT_NO_FATAL_FAILURE(
      StartPhone({}, "Folder=" + Path("shots").string() + "\r\nRepeatSeconds=1\r\n"));
  TMain& main = MakePhoneWindow();
  EXPECT_EQ(main.lbStatus->text(), QString::fromUtf8("Снимки сохраняются в: ") +
                                       QString::fromStdString(Path("shots").string()))
      << "said at start";
  EXPECT_TRUE(main.Menu().savingIntoAction->isVisible());
  EXPECT_EQ(main.Menu().repeatAction->text(), QString::fromUtf8("Повторять каждые 1 с..."));
  ASSERT_NO_FATAL_FAILURE(Capture());
  QTest::qWait(1500);
  EXPECT_EQ(Heard("ATZ"), 1);
  EXPECT_EQ(Heard(kDeleteCommand), 1);
  EXPECT_EQ(Names(Path("shots")).size(), 1u);
  EXPECT_TRUE(ShowsIdle(main));
}

}  // namespace
}  // namespace zorvik::app::testing
