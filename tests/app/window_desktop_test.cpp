// The window on a desktop: a real X server (Xvfb) with a real window manager,
// driven through the server as the person at the desk drives it, against the
// virtual phone paced to a slow line. The picture fills in while the status
// counts; Esc, "Стоп" and the close box stop a capture at once, the phone
// keeping its copy and the port given back; live mode takes picture after
// picture; the zoom window has its exact title, its keys and its place.
#include <X11/keysym.h>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "link/port.h"
#include "link/port_list.h"
#include "picture_menu.h"
#include "terminal_settings.h"
#include "time_factor.h"
#include "vphone/test_card.h"
#include "vphone_process.h"
#include "x_server_fixture.h"
#include "zoom_window.h"

namespace zorvik::app::testing {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kDeleteCommand = "AT+FSFE=-1,\"screenshot.raw\"";
constexpr int kRowBytes = kFrameWidth * 4;

// The window manager that ZORVIK_WINDOW_MANAGER names, for the whole run.
class DesktopEnvironment final : public ::testing::Environment {
 public:
  void SetUp() override {
    const char* program = std::getenv("ZORVIK_WINDOW_MANAGER");
    if (program == nullptr || *program == '\0') return;
    manager_ = WindowManager::Start(program, std::chrono::seconds(10));
    ASSERT_NE(manager_, nullptr) << program << " did not start";
  }
  void TearDown() override { manager_.reset(); }

 private:
  std::unique_ptr<WindowManager> manager_;
};

[[maybe_unused]] ::testing::Environment* const kDesktop =
    ::testing::AddGlobalTestEnvironment(new DesktopEnvironment);

Picture Card() {
  FrameBuffer card;
  card.Load(vphone::MakeTestCard());
  return Converted(card);
}

// The first row of `shown` from `first` on that is not `expected`'s; -1 when none.
int RowsDiffer(const Picture& expected, const QImage& shown, int first, int end) {
  for (int y = first; y < end; ++y) {
    for (int x = 0; x < kFrameWidth; ++x) {
      if (expected.Pixel(x, y) != ColorAt(shown, x, y)) return y;
    }
  }
  return -1;
}

class WindowDesktopTest : public XServerTest {
 protected:
  void SetUp() override {
    XServerTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    if (!x->HasWindowManager()) GTEST_SKIP() << "needs a window manager (ZORVIK_WINDOW_MANAGER)";
  }

  void StartPhone(std::vector<std::string> args, const std::string& extraIni = "") {
    phone = zorvik::testing::VphoneProcess::Start(std::move(args));
    ASSERT_TRUE(phone.has_value()) << "the virtual phone did not start";
    WriteIni("[General]\r\nComPort=" + phone->Path() + "\r\n" + extraIni);
  }

  // Over the real port list, shown and active, an earlier picture in it.
  TMain& ShowWindow() {
    WindowOptions options = Options();
    options.listPorts = [](const std::string& stored) { return ListPorts(stored); };
    window = std::make_unique<TMain>(options);
    WriteFile(Path("before.raw"), {before.Bytes().begin(), before.Bytes().end()});
    window->OpenRawFile(QString::fromStdString(Path("before.raw").string()));
    ShowAndActivate(*window);
    return *window;
  }

  // Waits for `rows` whole rows of the file to have come.
  bool WaitForRows(const TMain& main, int rows) {
    return WaitFor([&] { return main.ProgressBar1->value() >= rows * kRowBytes; },
                   std::chrono::seconds(10));
  }

  // How long the window takes to be idle again, at most two seconds.
  std::chrono::milliseconds TimeToIdle(TMain& main) {
    const auto start = Clock::now();
    WaitUntilIdle(main, std::chrono::seconds(2));
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
  }

  std::optional<zorvik::testing::VphoneProcess> phone;
  const FrameBuffer before = PatternFrame(41);
};

// At 115200 bit/s the file takes 14 s: long before its end, the top rows of
// the new frame stand over the old picture and the bar counts. Then Esc, or a
// click on "Стоп", ends the capture within half a second: "Снимок прерван.",
// the old picture back, the phone's copy kept, the port given back as it was.
TEST_F(WindowDesktopTest, EscAndStopEachEndACaptureAtOnceAndThePictureBeforeComesBack) {
  const struct {
    const char* name;
    std::function<void(XServer&, TMain&)> stop;
  } ways[] = {
      {"Esc", [](XServer& server, TMain&) { server.PressEscape(); }},
      {"Стоп", [](XServer& server, TMain& main) { server.Click(Middle(*main.bnGetScreenShot)); }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    ASSERT_NO_FATAL_FAILURE(StartPhone({"--baud", "115200"}));
    const std::optional<termios> portBefore = zorvik::testing::TerminalSettings(phone->Path());
    ASSERT_TRUE(portBefore.has_value());
    TMain& main = ShowWindow();
    x->Click(Middle(*main.bnGetScreenShot));
    x->Sync();
    ASSERT_TRUE(WaitForRows(main, 12));

    // Read together, before anything else is handled: the bar and the picture agree.
    const int whole = main.ProgressBar1->value() / kRowBytes;
    const QImage shown = GrabPicture(main);
    EXPECT_EQ(RowsDiffer(Card(), shown, 0, whole), -1) << "of " << whole << " rows come";
    EXPECT_EQ(RowsDiffer(Converted(before), shown, whole + 1, kFrameHeight), -1);
    EXPECT_TRUE(main.ProgressBar1->isVisible());
    EXPECT_TRUE(main.ProgressBar1->text().contains(
        QRegularExpression(QString::fromUtf8("^\\d+ %, осталось \\d+:\\d\\d$"))))
        << main.ProgressBar1->text().toStdString();
    EXPECT_TRUE(ShowsARun(main));
    EXPECT_EQ(ComparePictures(Converted(before), main.CurrentPicture()), "")
        << "what is saved is the whole picture before";

    way.stop(*x, main);
    x->Sync();
    EXPECT_LE(TimeToIdle(main), zorvik::testing::Ceiling(std::chrono::milliseconds(500)));
    EXPECT_EQ(main.lbStatus->text(), QString::fromUtf8("Снимок прерван."));
    EXPECT_TRUE(ShowsIdle(main));
    EXPECT_EQ(ComparePictures(Converted(before), GrabPicture(main)), "");
    EXPECT_TRUE(dialogs.errors.empty());
    EXPECT_FALSE(phone->Heard(kDeleteCommand)) << "the phone keeps its copy";
    const std::optional<termios> portAfter = zorvik::testing::TerminalSettings(phone->Path());
    ASSERT_TRUE(portAfter.has_value());
    EXPECT_EQ(zorvik::testing::SettingsBackDiffer(*portBefore, *portAfter), "");
    EXPECT_TRUE(Port::Open(SystemPortBackend(), phone->Path(), 115200).ok())
        << "the port is free again";
    EXPECT_TRUE(main.isVisible());
    window.reset();
    phone.reset();
  }
}

// The close box during a capture stops it and closes the window, which
// writes its settings as on any close.
TEST_F(WindowDesktopTest, TheCloseBoxStopsTheCaptureAndClosesTheWindow) {
  ASSERT_NO_FATAL_FAILURE(StartPhone({"--baud", "115200"}, "BaudRate=57600\r\n"));
  TMain& main = ShowWindow();
  x->Click(Middle(*main.bnGetScreenShot));
  x->Sync();
  ASSERT_TRUE(WaitForRows(main, 1));
  x->RequestClose(main.winId());
  x->Sync();
  EXPECT_TRUE(WaitFor([&] { return !main.isVisible(); }, std::chrono::milliseconds(500)));
  EXPECT_FALSE(main.Controller().Busy());
  CloseWindow();
  EXPECT_NE(ReadIni().find("ComPort=" + phone->Path() + "\r\nBaudRate=57600\r\n"),
            std::string::npos)
      << ReadIni();
  EXPECT_FALSE(phone->Heard(kDeleteCommand));
}

// "Непрерывно": each capture follows the one before at once, each a new
// screen of the phone (it numbers them), the bar giving the pictures a
// minute from the second on; "Стоп" ends it at once.
TEST_F(WindowDesktopTest, LiveModeTakesPictureAfterPictureUntilStop) {
  const std::string plan = Path("plan").string();
  std::ofstream(plan) << "\n";
  ASSERT_NO_FATAL_FAILURE(StartPhone({"--plan", plan}));
  TMain& main = ShowWindow();
  std::vector<std::uint32_t> taken;  // the first word of each frame
  QObject::connect(&main.Controller(), &CaptureController::frameTaken,
                   [&taken](const FrameBuffer& frame) { taken.push_back(frame.Word(0)); });
  std::vector<QString> barTexts;
  QObject::connect(&main.Controller(), &CaptureController::barShown,
                   [&barTexts](const BarState& bar) { barTexts.push_back(bar.text); });

  main.Menu().liveAction->trigger();
  ASSERT_TRUE(WaitFor([&] { return taken.size() >= 3; }, std::chrono::seconds(20)));
  EXPECT_TRUE(ShowsARun(main));
  x->Click(Middle(*main.bnGetScreenShot));
  x->Sync();
  EXPECT_LE(TimeToIdle(main), zorvik::testing::Ceiling(std::chrono::milliseconds(500)));
  EXPECT_TRUE(ShowsIdle(main));

  ASSERT_GE(taken.size(), 3u);
  for (std::size_t i = 1; i < taken.size(); ++i) {
    EXPECT_NE(taken[i], taken[i - 1]) << "picture " << i << " is the phone's next screen";
  }
  EXPECT_TRUE(std::any_of(barTexts.begin(), barTexts.end(), [](const QString& text) {
    return text.contains(QRegularExpression(QString::fromUtf8("\\d+,\\d снимка в минуту$")));
  }));
  const std::vector<std::string> heard = phone->ReceivedLinesOnceQuiet();
  EXPECT_EQ(std::size_t(std::count(heard.begin(), heard.end(), kDeleteCommand)), taken.size());
  EXPECT_TRUE(dialogs.errors.empty());
}

// Titled exactly "Zorvik — ×N" as the window manager shows it; wholly on the
// screen, frame and all, at the stored zoom of 4 on 1280 x 1024 as after
// each change; minus, Ctrl + "=", Ctrl + wheel and the keypad's plus change
// the zoom, never beyond the screen; Esc closes it.
TEST_F(WindowDesktopTest, TheZoomWindowHasItsTitleItsKeysAndItsPlace) {
  WriteIni("[Series]\r\nZoom=4\r\n");
  TMain& main = ShowWindow();
  main.OpenZoom();
  ZoomWindow& zoom = *main.Zoom();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&zoom));
  const QRect screen(QPoint(0, 0), x->ScreenSize());
  const auto expectZoom = [&](int n) {
    EXPECT_TRUE(
        WaitFor([&] { return x->Title(zoom.winId()) == ZoomTitle(n); }, std::chrono::seconds(3)))
        << x->Title(zoom.winId()).toStdString();
    EXPECT_EQ(x->Title(zoom.winId()), QString::fromUtf8("Zorvik — ×") + QString::number(n));
    EXPECT_TRUE(WaitFor([&] { return x->WindowRect(zoom.winId()).height() == 220 * n; },
                        std::chrono::seconds(3)));
    EXPECT_TRUE(WaitFor([&] { return screen.contains(x->FrameRect(zoom.winId())); },
                        std::chrono::seconds(3)));
    const QRect frame = x->FrameRect(zoom.winId());
    EXPECT_TRUE(screen.contains(frame)) << "the frame is at " << frame.x() << ", " << frame.y()
                                        << ", " << frame.width() << " x " << frame.height();
    EXPECT_GT(frame.height(), x->WindowRect(zoom.winId()).height()) << "the frame has a title";
  };
  expectZoom(4);

  const QPoint inside = Middle(zoom);
  ASSERT_TRUE(WaitFor([&] { return x->HasFocus(zoom.winId()); }, std::chrono::seconds(3)));
  x->PressKey(XK_plus);
  x->PressKey(XK_minus);
  x->Sync();
  expectZoom(3);
  x->PressKey(XK_equal, true);
  x->Sync();
  expectZoom(4);
  x->Scroll(inside, false, true);
  x->Sync();
  expectZoom(3);
  x->PressKey(XK_KP_Add);
  x->PressKey(XK_KP_Add);
  x->Sync();
  expectZoom(4);

  // It follows the next picture.
  const FrameBuffer next = PatternFrame(42);
  WriteFile(Path("next.raw"), {next.Bytes().begin(), next.Bytes().end()});
  main.OpenRawFile(QString::fromStdString(Path("next.raw").string()));
  EXPECT_EQ(ComparePictures(Converted(next), zoom.Image().convertToFormat(QImage::Format_RGB888)),
            "");

  x->PressEscape();
  x->Sync();
  EXPECT_TRUE(WaitFor([&] { return !zoom.isVisible(); }, std::chrono::seconds(3)));
  EXPECT_TRUE(main.isVisible());
}

}  // namespace
}  // namespace zorvik::app::testing
