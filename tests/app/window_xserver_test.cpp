// The window on a real X server (Xvfb), driven as the person at the desk
// drives it: presses go through the server, and the window's place is read
// back from the server.
#include <X11/keysym.h>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <algorithm>

#include "link/port_list.h"
#include "screen_place.h"
#include "vphone_process.h"
#include "x_server_fixture.h"

namespace zorvik::app::testing {
namespace {

using WindowXServerTest = XServerTest;

// What is not a stop is dropped during a capture: clicks on "Выход" and
// "Открыть ...", Tab and Ctrl+C while the file comes; and at its very end,
// those and a late Esc and "Стоп" too, which would otherwise close the
// window or start another capture. One capture runs, and the window stays
// open and usable.
TEST_F(WindowXServerTest, InputDuringACaptureIsDropped) {
  std::optional<zorvik::testing::VphoneProcess> phone = zorvik::testing::VphoneProcess::Start({});
  ASSERT_TRUE(phone.has_value());
  WriteIni("[General]\r\nComPort=" + phone->Path() + "\r\n");
  WindowOptions options = Options();
  options.listPorts = [](const std::string& stored) { return ListPorts(stored); };
  window = std::make_unique<TMain>(options);
  TMain& main = *window;
  ASSERT_NO_FATAL_FAILURE(ShowAndActivate(main));
  QApplication::clipboard()->clear();

  std::vector<std::string> statuses;
  QObject::connect(&main, &TMain::statusShown, [&](const QString& text) {
    statuses.push_back(text.toStdString());
    const auto seen = [&](const std::string& status) {
      return std::count(statuses.begin(), statuses.end(), status);
    };
    if (text == QString::fromUtf8("Чтение файла: screenshot.raw") &&
        seen(text.toStdString()) == 1) {
      x->Click(Middle(*main.Button1));
      x->Click(Middle(*main.bnOpen));
      x->PressKey(XK_Tab);
      x->PressKey(XK_c, true);
      x->Sync();
    }
    // The capture's own "Готово.", after the deletion's: the run ends next.
    if (seen("Удаление файла: screenshot.raw") == 1 && text == QString::fromUtf8("Готово.") &&
        statuses[statuses.size() - 2] == "Готово.") {
      x->PressEscape();
      x->Click(Middle(*main.Button1));
      x->Click(Middle(*main.bnOpen));
      x->Click(Middle(*main.bnGetScreenShot));
      x->Sync();
    }
  });

  main.bnGetScreenShot->click();
  ASSERT_TRUE(WaitUntilIdle(main));
  // Whatever was held back would be carried out now.
  QTest::qWait(300);
  QGuiApplication::sync();
  QTest::qWait(100);

  EXPECT_TRUE(main.isVisible()) << "the window was closed";
  EXPECT_FALSE(main.Controller().Busy());
  EXPECT_EQ(std::count(statuses.begin(), statuses.end(), "Инициализация телефона"), 1);
  const std::vector<std::string> heard = phone->ReceivedLinesOnceQuiet();
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "ATZ"), 1) << "one capture";
  EXPECT_EQ(main.lbStatus->text(), QString::fromUtf8("Готово."));
  EXPECT_TRUE(dialogs.openSetups.empty()) << "no open dialog";
  EXPECT_TRUE(QApplication::clipboard()->image().isNull()) << "nothing copied";
  EXPECT_TRUE(ShowsIdle(main));

  // Once idle, the window takes input again.
  x->Click(Middle(*main.Button1));
  x->Sync();
  EXPECT_TRUE(QTest::qWaitFor([&] { return !main.isVisible(); }, 3000));
}

// A 1366 x 768 screen at 1.5 times is 910 x 512 of the window's pixels: the
// window would end below it at its own place, so it moves up just enough,
// and no further left than needed.
TEST_F(WindowXServerTest, WindowIsWhollyOnASmallScaledScreen) {
  TMain& main = MakeWindow();
  ASSERT_NO_FATAL_FAILURE(ShowAndActivate(main));
  const QRect screen(QPoint(0, 0), x->ScreenSize());
  const QRect shown = x->WindowRect(main.winId());
  EXPECT_TRUE(screen.contains(shown))
      << "the server shows the window at " << shown.x() << ", " << shown.y() << ", "
      << shown.width() << " x " << shown.height() << " on " << screen.width() << " x "
      << screen.height();
  const QRect available = main.screen()->availableGeometry();
  EXPECT_TRUE(available.contains(main.frameGeometry()));
  if (available.width() >= kHomePosition.x() + main.frameGeometry().width()) {
    EXPECT_EQ(main.pos().x(), kHomePosition.x());
  }
  EXPECT_EQ(main.frameGeometry().bottom(), available.bottom());
}

}  // namespace
}  // namespace zorvik::app::testing
