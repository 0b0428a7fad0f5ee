// The window's captures without the window: the controller alone, against
// the virtual phone on a real pseudo-terminal, told by what it signals.
#include "capture_controller.h"

#include <QTest>
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "link/port.h"
#include "terminal_settings.h"
#include "time_factor.h"
#include "vphone/test_card.h"
#include "vphone_process.h"
#include "window_fixture.h"

namespace zorvik::app::testing {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kDeleteCommand = "AT+FSFE=-1,\"screenshot.raw\"";

// Everything the controller said, in order.
struct Recorder {
  explicit Recorder(CaptureController& controller) {
    QObject::connect(&controller, &CaptureController::runStarted,
                     [this](RunMode) { events.push_back("run started"); });
    QObject::connect(&controller, &CaptureController::runEnded,
                     [this] { events.push_back("run ended"); });
    QObject::connect(&controller, &CaptureController::captureStarted,
                     [this] { events.push_back("capture started"); });
    QObject::connect(&controller, &CaptureController::fileStarted,
                     [this] { events.push_back("file started"); });
    QObject::connect(&controller, &CaptureController::chunkArrived,
                     [this](qint64 offset, const QByteArray& data) {
                       if (offset != qint64(file.size())) outOfOrder = true;
                       file.insert(file.end(), data.begin(), data.end());
                     });
    QObject::connect(&controller, &CaptureController::frameTaken, [this](const FrameBuffer& frame) {
      frames.push_back(frame);
      events.push_back("frame");
    });
    QObject::connect(&controller, &CaptureController::captureFailed,
                     [this] { events.push_back("failed"); });
    QObject::connect(&controller, &CaptureController::statusShown,
                     [this](const QString& text) { events.push_back(text.toStdString()); });
    QObject::connect(&controller, &CaptureController::barShown,
                     [this](const BarState& bar) { bars.push_back(bar); });
    QObject::connect(&controller, &CaptureController::errorShown, [this](const QString& text) {
      events.push_back("box: " + text.toStdString());
    });
  }

  long Count(const std::string& event) const {
    return std::count(events.begin(), events.end(), event);
  }

  std::vector<std::string> events;
  std::vector<std::uint8_t> file;  // the chunks' bytes, as they came
  bool outOfOrder = false;
  std::vector<FrameBuffer> frames;
  std::vector<BarState> bars;
};

class CaptureControllerTest : public ::testing::Test {
 protected:
  CaptureControllerTest() { EnsureApplication(); }

  void StartPhone(std::vector<std::string> args = {}) {
    phone = zorvik::testing::VphoneProcess::Start(std::move(args));
    ASSERT_TRUE(phone.has_value()) << "the virtual phone did not start";
    line.port = phone->Path();
    line.portShown = phone->Path();
    line.settingsFile = dir.File("zorvik.ini");
  }

  bool WaitUntilIdle(std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    return WaitFor([this] { return !controller->Busy(); }, limit);
  }

  long Heard(const std::string& command) const {
    const std::vector<std::string> lines = phone->ReceivedLinesOnceQuiet();
    return std::count(lines.begin(), lines.end(), command);
  }

  zorvik::testing::TempDir dir;
  std::optional<zorvik::testing::VphoneProcess> phone;
  CaptureLine line;
  std::unique_ptr<CaptureController> controller =
      std::make_unique<CaptureController>(SeriesSettings{});
  Recorder record{*controller};
};

// One capture, told in the system's order: the steps' statuses, the file's
// bytes in order as they came, the bar counting up with its percent, the
// frame, "Готово." and the end of the run, which a second Start meanwhile
// does not disturb.
TEST_F(CaptureControllerTest, ACaptureIsToldStepByStep) {
  ASSERT_NO_FATAL_FAILURE(StartPhone());
  controller->Start(RunMode::kOnce, line);
  EXPECT_TRUE(controller->Busy());
  controller->Start(RunMode::kLive, line);
  ASSERT_TRUE(WaitUntilIdle());

  EXPECT_EQ(record.events,
            (std::vector<std::string>{"run started", "capture started", "Инициализация телефона",
                                      "Сохранение копии экрана", "Переход в каталог: /", "Готово.",
                                      "Чтение файла: screenshot.raw", "file started", "Готово.",
                                      "Удаление файла: screenshot.raw", "Готово.", "frame",
                                      "Готово.", "run ended"}));
  EXPECT_FALSE(record.outOfOrder);
  EXPECT_EQ(record.file, vphone::MakeTestCard());
  ASSERT_EQ(record.frames.size(), 1u);
  FrameBuffer card;
  card.Load(vphone::MakeTestCard());
  EXPECT_TRUE(
      std::equal(card.Bytes().begin(), card.Bytes().end(), record.frames[0].Bytes().begin()));

  ASSERT_GE(record.bars.size(), 3u);
  EXPECT_EQ(record.bars.front().maximum, int(RawFrameSize));
  EXPECT_EQ(record.bars.front().text, QString::fromUtf8("0 %"));
  const auto top =
      std::max_element(record.bars.begin(), record.bars.end(),
                       [](const BarState& a, const BarState& b) { return a.value < b.value; });
  EXPECT_EQ(top->value, int(RawFrameSize));
  EXPECT_EQ(top->text, QString::fromUtf8("100 %, осталось 0:00"));
  EXPECT_FALSE(record.bars.back().visible);
  EXPECT_EQ(Heard("ATZ"), 1);
  EXPECT_EQ(Heard(kDeleteCommand), 1);
}

// Asked to stop while the phone is slow, the capture ends within a slice:
// "Снимок прерван.", no frame, the phone keeps its copy and the port its
// settings. Destroyed in the middle of one, the controller gives the port
// back as well.
TEST_F(CaptureControllerTest, AStopEndsTheCaptureAndGivesThePortBack) {
  ASSERT_NO_FATAL_FAILURE(StartPhone({"--baud", "115200"}));
  const std::optional<termios> before = zorvik::testing::TerminalSettings(phone->Path());
  ASSERT_TRUE(before.has_value());
  controller->Start(RunMode::kOnce, line);
  ASSERT_TRUE(WaitFor([this] { return record.file.size() >= 2000; }, std::chrono::seconds(10)));
  const auto asked = Clock::now();
  controller->Stop();
  ASSERT_TRUE(WaitUntilIdle());
  EXPECT_LE(Clock::now() - asked, zorvik::testing::Ceiling(std::chrono::milliseconds(500)));
  const std::vector<std::string> tail(record.events.end() - 3, record.events.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"failed", "Снимок прерван.", "run ended"}));
  EXPECT_TRUE(record.frames.empty());
  EXPECT_EQ(Heard(kDeleteCommand), 0);
  const std::optional<termios> after = zorvik::testing::TerminalSettings(phone->Path());
  ASSERT_TRUE(after.has_value());
  EXPECT_EQ(zorvik::testing::SettingsBackDiffer(*before, *after), "");

  controller->Start(RunMode::kOnce, line);
  ASSERT_TRUE(WaitFor([this] { return record.file.size() >= 4000; }, std::chrono::seconds(10)));
  controller.reset();
  EXPECT_TRUE(Port::Open(SystemPortBackend(), phone->Path(), 115200).ok())
      << "the port is free once the controller is gone";
}

// Live mode: each capture starts as the one before ends, the bar gives the
// pictures a minute from the second on, and a stop ends it; a capture that
// fails ends it too instead of coming round again at once.
TEST_F(CaptureControllerTest, LiveModeGoesOnUntilStoppedOrAFailure) {
  ASSERT_NO_FATAL_FAILURE(StartPhone());
  controller->Start(RunMode::kLive, line);
  ASSERT_TRUE(WaitFor([this] { return record.frames.size() >= 3; }, std::chrono::seconds(20)));
  controller->Stop();
  ASSERT_TRUE(WaitUntilIdle());
  EXPECT_EQ(record.Count("run started"), 1);
  EXPECT_EQ(record.Count("run ended"), 1);
  EXPECT_EQ(Heard(kDeleteCommand), long(record.frames.size()));
  EXPECT_TRUE(std::any_of(record.bars.begin(), record.bars.end(), [](const BarState& bar) {
    return bar.text.endsWith(QString::fromUtf8(" снимка в минуту"));
  }));

  phone.reset();
  ASSERT_NO_FATAL_FAILURE(StartPhone({"--bad-crc", "1"}));
  record.events.clear();
  controller->Start(RunMode::kLive, line);
  ASSERT_TRUE(WaitUntilIdle());
  EXPECT_EQ(record.Count("capture started"), 1);
  EXPECT_EQ(record.Count("box: Ошибка контрольной суммы."), 1);
}

// Repeating: the next capture an interval after the one before started;
// between the two the run goes on, and a stop then ends it at once.
TEST_F(CaptureControllerTest, RepeatingWaitsItsInterval) {
  ASSERT_NO_FATAL_FAILURE(StartPhone());
  EXPECT_EQ(controller->RepeatSeconds(), kDefaultRepeatSeconds);
  controller->SetRepeatSeconds(1);
  const auto started = Clock::now();
  controller->Start(RunMode::kRepeat, line);
  ASSERT_TRUE(WaitFor([this] { return record.frames.size() >= 2; }, std::chrono::seconds(10)));
  EXPECT_GE(Clock::now() - started, std::chrono::milliseconds(1000));
  ASSERT_TRUE(WaitFor(
      [this] { return record.Count("capture started") == 2 && record.events.back() == "Готово."; },
      std::chrono::seconds(5)));
  EXPECT_TRUE(controller->Busy()) << "waiting for the next";
  controller->Stop();
  EXPECT_FALSE(controller->Busy());
  EXPECT_EQ(record.events.back(), "run ended");
  EXPECT_EQ(controller->SeriesToSave(3).repeatSeconds, 1);
}

// Series mode: each frame is kept as a PNG before the phone's copy goes, and
// said after "Готово."; a folder that takes no files is said at once, and a
// run into it takes nothing from the phone.
TEST_F(CaptureControllerTest, SeriesModeKeepsEachFrameFirst) {
  ASSERT_NO_FATAL_FAILURE(StartPhone());
  const fs::path folder = dir.Path() / "shots";
  fs::create_directory(folder);
  controller->SetFolder(folder.string());
  controller->Start(RunMode::kOnce, line);
  ASSERT_TRUE(WaitUntilIdle());
  const std::vector<fs::directory_entry> files(fs::directory_iterator(folder), {});
  ASSERT_EQ(files.size(), 1u);
  const std::string name = files[0].path().filename().string();
  EXPECT_EQ(record.events[record.events.size() - 2], "Снимок сохранён: " + name);
  EXPECT_EQ(Heard(kDeleteCommand), 1);

  record.events.clear();
  const fs::path missing = dir.Path() / "missing";
  controller->SetFolder(missing.string());
  ASSERT_EQ(record.events.size(), 1u);
  EXPECT_EQ(record.events[0].rfind("box: Не могу сохранять снимки в папку " + missing.string(), 0),
            0u)
      << record.events[0];
  controller->Start(RunMode::kOnce, line);
  EXPECT_FALSE(controller->Busy());
  EXPECT_EQ(record.Count("capture started"), 0);
  EXPECT_EQ(Heard("ATZ"), 1);
}

}  // namespace
}  // namespace zorvik::app::testing
