// Series mode and repeated captures through the window, against the virtual
// phone on a real pseudo-terminal, unpaced: each capture saved at once as a
// PNG read back by Qt's decoder, nothing saved or captured when it can't be
// kept, and a run of captures that Стоп and Esc end.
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
    QObject::connect(window.get(), &TMain::statusShown, [this](const QString& text) {
      statuses.push_back(text.toStdString());
      enabledAtStatus.push_back(window->isEnabled());
    });
    return *window;
  }

  void ChooseFolder(const fs::path& folder) {
    dialogs.folderAnswers.push_back(QString::fromStdString(folder.string()));
    window->Workflow().Menu().chooseFolderAction->trigger();
  }

  long Heard(const std::string& line) const {
    const std::vector<std::string> lines = phone_->ReceivedLinesOnceQuiet();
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
  std::vector<bool> enabledAtStatus;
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
  EXPECT_TRUE(main.Workflow().Menu().stopSavingAction->isEnabled());

  for (int i = 0; i < 2; ++i) main.bnGetScreenShot->click();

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
  TMain& main = MakePhoneWindow();
  ChooseFolder(Path(""));
  const std::vector<std::string> before = Names(Path(""));
  main.bnGetScreenShot->click();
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
  main.bnGetScreenShot->click();
  ASSERT_EQ(dialogs.errors.size(), 2u);
  for (const Message& box : dialogs.errors) {
    EXPECT_EQ(box.caption, QStringLiteral("Zorvik"));
    EXPECT_TRUE(box.text.startsWith(QString::fromUtf8("Не могу сохранять снимки в папку ") +
                                    QString::fromStdString(missing.string()) + ": "))
        << box.text.toStdString();
  }
  EXPECT_TRUE(phone_->ReceivedLinesOnceQuiet().empty());
  EXPECT_TRUE(main.isEnabled());
  EXPECT_TRUE(main.bnGetScreenShot->isEnabled());

  // Switched off, the next click captures as ever and saves nothing.
  main.Workflow().Menu().stopSavingAction->trigger();
  EXPECT_FALSE(main.Workflow().Menu().stopSavingAction->isEnabled());
  main.bnGetScreenShot->click();
  EXPECT_EQ(dialogs.errors.size(), 2u);
  EXPECT_EQ(Heard(kDeleteCommand), 1);
  EXPECT_FALSE(fs::exists(missing));
}

// One capture at once, the next a second after it started; between them the
// window takes input and the button reads "Стоп"; Стоп, or Esc, ends the run.
TEST_F(WindowSeriesTest, ARunOfCapturesGoesOnUntilStopOrEsc) {
  ASSERT_NO_FATAL_FAILURE(StartPhone({}, "RepeatSeconds=1\r\n"));
  TMain& main = MakePhoneWindow();
  main.show();
  QApplication::setActiveWindow(&main);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
  const QString idle = main.bnGetScreenShot->text();

  const auto started = std::chrono::steady_clock::now();
  main.bnGetScreenShot->click();
  EXPECT_EQ(Heard(kDeleteCommand), 1) << "the first capture comes at once";
  EXPECT_EQ(main.bnGetScreenShot->text(), QString::fromUtf8("Стоп"));
  EXPECT_TRUE(main.isEnabled());
  EXPECT_TRUE(main.bnGetScreenShot->isEnabled());
  // A slow runner may fit a third one in before the click below.
  ASSERT_TRUE(QTest::qWaitFor([&] { return Heard(kDeleteCommand) >= 2; },
                              int(zorvik::testing::Ceiling(std::chrono::seconds(5)).count())));
  EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1000));
  main.bnGetScreenShot->click();
  EXPECT_EQ(main.bnGetScreenShot->text(), idle);

  // Esc right after the first capture of the next run.
  const long before = Heard(kDeleteCommand);
  main.bnGetScreenShot->click();
  EXPECT_EQ(Heard(kDeleteCommand), before + 1);
  QTest::keyClick(&main, Qt::Key_Escape);
  EXPECT_EQ(main.bnGetScreenShot->text(), idle);
  EXPECT_TRUE(main.isVisible()) << "Esc ends the run, not the window";
  QTest::qWait(1100);
  EXPECT_EQ(Heard(kDeleteCommand), before + 1) << "no capture after the end";

  // During each capture the window took no input, as ever.
  ASSERT_FALSE(enabledAtStatus.empty());
  EXPECT_TRUE(
      std::none_of(enabledAtStatus.begin(), enabledAtStatus.end(), [](bool on) { return on; }));
  EXPECT_TRUE(dialogs.errors.empty());

  // Closing the window ends a run too, and then closes it.
  main.bnGetScreenShot->click();
  EXPECT_TRUE(main.close());
  EXPECT_FALSE(main.Workflow().Repeating());
}

}  // namespace
}  // namespace zorvik::app::testing
