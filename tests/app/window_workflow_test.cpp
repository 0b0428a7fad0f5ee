// The picture's context menu, the zoom window and the keys of [Series],
// through the window and its settings file.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "picture_menu.h"
#include "picture_view.h"
#include "settings/ini_document.h"
#include "window_fixture.h"
#include "zoom_window.h"

namespace zorvik::app::testing {
namespace {

// Drives the main window by menu actions, keys and mouse events, then checks what it draws and
// what it leaves in the settings file. Frames reach the window as raw files; pictures come back as
// widget grabs or clipboard images and are compared pixel by pixel. Dialog answers are queued in
// the fixture before the action that asks for them, and the values each dialog opened with are
// checked afterwards. Settings are compared only after the window has closed, since that is when
// they are written.
class WindowWorkflowTest : public WindowTest {
 protected:
  // Needs a window made beforehand, because it loads the file through `window`.
  void Open(const FrameBuffer& frame, const std::string& name) {
    WriteFile(Path(name), std::vector<std::uint8_t>(frame.Bytes().begin(), frame.Bytes().end()));
    window->OpenRawFile(QString::fromStdString(Path(name).string()));
  }

  // Reads the file beside the window, so a test has to create it with WriteIni first; otherwise
  // the settings go to the user's file.
  std::optional<std::string> Stored(const char* key) const {
    return IniDocument::Parse(ReadIni()).Get("Series", key);
  }
};

// Every pixel of `shown`, `zoom` times larger, at `origin` of `image`.
std::string CompareZoomed(const Picture& expected, const QImage& image, QPoint origin, int zoom) {
  for (int y = 0; y < kFrameHeight * zoom; ++y) {
    for (int x = 0; x < kFrameWidth * zoom; ++x) {
      const std::uint32_t got = ColorAt(image, origin.x() + x, origin.y() + y);
      // Integer division maps each enlarged pixel to its source: at zoom 3, x = 0, 1 and 2 all
      // read source column 0, and x = 3 reads column 1.
      if (got != expected.Pixel(x / zoom, y / zoom)) {
        return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") at x" +
               std::to_string(zoom);
      }
    }
  }
  return {};
}

QImage Shot(QWidget& widget) {
  return widget.grab().toImage().convertToFormat(QImage::Format_RGB888);
}

TEST_F(WindowWorkflowTest, TheMenuOffersItsItemsOnARightClickAndTheMenuKey) {
  TMain& main = MakeWindow();
  main.show();
  QMenu* menu = main.Menu().Menu();
  QStringList texts;
  for (QAction* action : menu->actions()) {
    // Hidden entries are skipped: with no folder stored, the item naming the current folder is
    // missing from the expected list.
    if (!action->isSeparator() && action->isVisible()) texts << action->text();
  }
  EXPECT_EQ(texts, QStringList({QString::fromUtf8("Копировать"), QString::fromUtf8("Увеличить..."),
                                QString::fromUtf8("Сохранять снимки в папку..."),
                                QString::fromUtf8("Не сохранять снимки автоматически"),
                                QString::fromUtf8("Непрерывно"),
                                QString::fromUtf8("Повторять каждые 10 с...")}));
  EXPECT_EQ(main.Menu().copyAction->shortcut(), QKeySequence(QKeySequence::Copy));
  EXPECT_FALSE(main.Menu().stopSavingAction->isEnabled()) << "series mode is off";

  // The Menu key, where a button has the focus; then a right click.
  QApplication::setActiveWindow(&main);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
  QTest::keyClick(&main, Qt::Key_Menu);
  EXPECT_TRUE(menu->isVisible());
  // Hidden again, so that the next visibility check can only be met by the right click.
  menu->hide();

  // Built by hand because QTest's mouse clicks on a widget don't produce a context menu event.
  QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(10, 10),
                          main.Img->mapToGlobal(QPoint(10, 10)));
  QApplication::sendEvent(main.Img, &click);
  EXPECT_TRUE(menu->isVisible());
  menu->hide();
}

// Run on the real X server as well.
TEST_F(WindowWorkflowTest, ZoomWindowShowsThePictureAtTheLargestWholeZoomThatFits) {
  TMain& main = MakeWindow();
  main.show();
  const FrameBuffer first = PatternFrame(21);
  Open(first, "first.raw");

  QTest::mouseDClick(main.Img, Qt::LeftButton);
  ZoomWindow* zoom = main.Zoom();
  ASSERT_NE(zoom, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(zoom));
  EXPECT_TRUE(zoom->isWindow());
  EXPECT_EQ(zoom->size(), QSize(kFrameWidth * 3, kFrameHeight * 3));
  EXPECT_EQ(zoom->windowTitle(), QString::fromUtf8("Zorvik — ×3"));
  EXPECT_EQ(CompareZoomed(Converted(first), Shot(*zoom), zoom->PictureRect().topLeft(), 3), "");

  // A size between two zooms shows the smaller one, in the middle.
  zoom->resize(kFrameWidth * 2 + 50, kFrameHeight * 3 - 1);
  // Lets the resize take effect before the title and the rectangle are read.
  QApplication::processEvents();
  // The height is one pixel short of ×3 and the width is 50 over ×2, so ×2 is the largest zoom
  // that fits both ways.
  EXPECT_EQ(zoom->windowTitle(), QString::fromUtf8("Zorvik — ×2"));
  // 50 spare columns leave 25 on the left; the spare height is kFrameHeight - 1, halved and
  // rounded down.
  EXPECT_EQ(zoom->PictureRect(), QRect(25, (kFrameHeight * 3 - 1 - kFrameHeight * 2) / 2,
                                       kFrameWidth * 2, kFrameHeight * 2));
  EXPECT_EQ(CompareZoomed(Converted(first), Shot(*zoom), zoom->PictureRect().topLeft(), 2), "");

  // It follows the next picture, and copies it at 1x.
  const FrameBuffer second = PatternFrame(22);
  Open(second, "second.raw");
  EXPECT_EQ(CompareZoomed(Converted(second), Shot(*zoom), zoom->PictureRect().topLeft(), 2), "");
  // Emptied first, so that an image left from before can't pass for the copy.
  QApplication::clipboard()->clear();
  // Copying is found by its place: it must stay the first item of this menu.
  zoom->ContextMenu()->actions().front()->trigger();
  EXPECT_EQ(ComparePictures(Converted(second), QApplication::clipboard()->image().convertToFormat(
                                                   QImage::Format_RGB888)),
            "");

  // Closed and opened again: where and as large as it was.
  zoom->move(40, 30);
  const QRect geometry = zoom->geometry();
  // The pointer is used again below, so closing must hide the window and not delete it.
  zoom->close();
  EXPECT_FALSE(zoom->isVisible());
  main.Menu().zoomAction->trigger();
  EXPECT_TRUE(zoom->isVisible());
  EXPECT_EQ(zoom->geometry(), geometry);
}

TEST_F(WindowWorkflowTest, TheKeysOfSeriesAreKeptAcrossRuns) {
  WriteIni("[General]\r\nComPort=COM1\r\n[Series]\r\nFolder=" + Path("old").string() +
           "\r\nRepeatSeconds=7\r\nZoom=2\r\n");
  // The stored COM1 isn't in this list either, so whichever is tried, the capture ends at opening
  // the port and needs no phone.
  ports = {Path("no-such-port").string()};
  TMain& main = MakeWindow();
  EXPECT_TRUE(main.Menu().stopSavingAction->isEnabled()) << "series mode is on";
  EXPECT_EQ(main.Menu().savingIntoAction->text(), QString::fromUtf8("Снимки сохраняются в: ") +
                                                      QString::fromStdString(Path("old").string()));
  EXPECT_EQ(main.Menu().repeatAction->text(), QString::fromUtf8("Повторять каждые 7 с..."));
  // An empty answer stands for a cancelled dialog.
  dialogs.repeatAnswers.push_back(std::nullopt);
  main.Menu().repeatAction->trigger();
  EXPECT_EQ(dialogs.repeatStarts, std::vector<int>{7});
  EXPECT_FALSE(main.Controller().Busy()) << "cancelled: nothing runs";
  dialogs.folderAnswers.push_back(QString::fromStdString(Path("").string()));
  main.Menu().chooseFolderAction->trigger();
  EXPECT_EQ(dialogs.folderStarts,
            std::vector<QString>{QString::fromStdString(Path("old").string())});
  // A new interval starts its run; Стоп ends it before its second capture.
  dialogs.repeatAnswers.push_back(5);
  main.Menu().repeatAction->trigger();
  ASSERT_TRUE(WaitFor(
      [&] {
        return main.lbStatus->text().startsWith(QString::fromUtf8("Не удалось открыть порт"));
      },
      std::chrono::seconds(5)));
  main.bnGetScreenShot->click();
  // A window closed during a run only stops the run at first, so it has to be idle before
  // CloseWindow.
  ASSERT_TRUE(WaitUntilIdle(main));
  main.OpenZoom();
  EXPECT_EQ(main.Zoom()->windowTitle(), QString::fromUtf8("Zorvik — ×2"));
  // Exactly four frames each way, so the zoom stored at exit becomes 4 in place of the 2 read at
  // start.
  main.Zoom()->resize(kFrameWidth * 4, kFrameHeight * 4);
  CloseWindow();
  EXPECT_EQ(Stored("Folder"), Path("").string());
  EXPECT_EQ(Stored("RepeatSeconds"), "5");
  EXPECT_EQ(Stored("Zoom"), "4");

  // Read again by the next run; out-of-range values count as missing.
  MakeWindow();
  dialogs.repeatAnswers.push_back(std::nullopt);
  // `main` still refers to the first run's window, so this run goes through `window`.
  window->Menu().repeatAction->trigger();
  // The list still holds the starts of the earlier dialogs; the last one is this run's.
  EXPECT_EQ(dialogs.repeatStarts.back(), 5);
  EXPECT_TRUE(window->Menu().stopSavingAction->isEnabled());
  CloseWindow();
  // Replaces the whole file, so the folder is gone too and series mode is off.
  WriteIni("[Series]\r\nRepeatSeconds=100000\r\nZoom=40\r\n");
  MakeWindow();
  window->OpenZoom();
  EXPECT_EQ(window->Zoom()->windowTitle(), QString::fromUtf8("Zorvik — ×3"));
  window->Zoom()->close();
  EXPECT_FALSE(window->Menu().stopSavingAction->isEnabled());
  EXPECT_FALSE(window->Menu().savingIntoAction->isVisible());
  dialogs.repeatAnswers.push_back(std::nullopt);
  window->Menu().repeatAction->trigger();
  EXPECT_EQ(dialogs.repeatStarts.back(), 10);
  CloseWindow();
  // The 10 was only the dialog's offer: cancelled, it leaves no interval chosen, which is written
  // as 0.
  EXPECT_EQ(Stored("RepeatSeconds"), "0");
  EXPECT_EQ(Stored("Zoom"), "3");
}

}  // namespace
}  // namespace zorvik::app::testing
