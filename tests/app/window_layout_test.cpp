// The window as it stands after start: controls, texts, geometry, focus, keys.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFrame>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyleOptionComboBox>
#include <QTest>

#include "picture_view.h"
#include "port_combo_box.h"
#include "screen_place.h"
#include "window_fixture.h"
#include "window_icon.h"

namespace zorvik::app::testing {
namespace {

using WindowLayoutTest = WindowTest;

// One control of the form. The name is the Qt object name by which the test looks the widget up.
struct ControlCase {
  const char* name;
  const char* kind;  // the Qt class it must be, or derive from
  QRect geometry;
  const char* text;  // nullptr: no text to check
};

// Positions and sizes in the window's client area.
const ControlCase kControls[] = {
    {"Bevel1", "QFrame", {7, 7, 178, 222}, nullptr},
    {"Img", "QWidget", {8, 8, 176, 220}, nullptr},
    {"Bevel2", "QFrame", {192, 72, 105, 121}, nullptr},
    {"Label3", "QLabel", {206, 77, 28, 13}, "Порт:"},
    {"Label4", "QLabel", {208, 117, 51, 13}, "Скорость:"},
    {"bnOpen", "QPushButton", {200, 8, 89, 25}, "Открыть ..."},
    {"bnSave", "QPushButton", {200, 40, 89, 25}, "Сохранить ..."},
    {"Button1", "QPushButton", {200, 200, 89, 25}, "Выход"},
    {"cbComPort", "QComboBox", {208, 90, 73, 21}, nullptr},
    {"cbBaudRate", "QComboBox", {208, 130, 73, 21}, nullptr},
    {"bnGetScreenShot", "QPushButton", {200, 160, 89, 25}, "Снимок..."},
    {"lbStatus", "QLabel", {0, 235, 302, 17}, nullptr},
};

// qobject_cast gives null for a widget of another class, so anything but a button or a label ends
// with an empty string.
QString TextOf(QWidget* widget) {
  if (auto* button = qobject_cast<QPushButton*>(widget)) {
    return button->text();
  }
  if (auto* label = qobject_cast<QLabel*>(widget)) {
    return label->text();
  }
  return {};
}

TEST_F(WindowLayoutTest, ControlsStandWhereTheFormPutsThem) {
  TMain& main = MakeWindow();
  for (const ControlCase& control : kControls) {
    SCOPED_TRACE(control.name);
    auto* widget = main.findChild<QWidget*>(QString::fromLatin1(control.name));
    ASSERT_NE(widget, nullptr);
    // findChild searches the whole tree below the window, so the direct parent is checked
    // separately. The expected positions are relative to the window and would mean something else
    // inside another parent.
    EXPECT_EQ(widget->parentWidget(), &main);
    EXPECT_TRUE(widget->inherits(control.kind));
    // The status line is a label too, but it has a fixed place across the window and is compared
    // exactly.
    if (widget->inherits("QLabel") && widget != main.lbStatus) {
      // Labels fit their text: the form's size in its own font, wider in a wider one.
      EXPECT_EQ(widget->pos(), control.geometry.topLeft());
      EXPECT_GE(widget->width(), control.geometry.width());
      EXPECT_GE(widget->width(), widget->sizeHint().width());
      EXPECT_GE(widget->height(), control.geometry.height());
    } else {
      EXPECT_EQ(widget->geometry(), control.geometry);
    }
    if (control.text != nullptr) {
      EXPECT_EQ(TextOf(widget), QString::fromUtf8(control.text));
    }
  }
  // The bevels frame the picture and the lists with a sunken edge.
  for (QFrame* bevel : {main.Bevel1, main.Bevel2, static_cast<QFrame*>(main.lbStatus)}) {
    EXPECT_EQ(bevel->frameShadow(), QFrame::Sunken);
    EXPECT_EQ(bevel->lineWidth(), 1);
  }
  // The alignment also holds vertical flags, so the mask leaves the horizontal part for the
  // comparison.
  EXPECT_EQ(main.lbStatus->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
  EXPECT_EQ(main.lbStatus->text(), QString::fromUtf8("Подключите телефон и нажмите «Снимок...»"));
}

TEST_F(WindowLayoutTest, ProgressBarHiddenInsideTheStatusLine) {
  TMain& main = MakeWindow();
  QProgressBar* bar = main.findChild<QProgressBar*>(QStringLiteral("ProgressBar1"));
  ASSERT_EQ(bar, main.ProgressBar1);
  EXPECT_EQ(bar->parentWidget(), main.lbStatus);
  // The status line is 302 x 17 with an edge one pixel wide, which leaves 300 x 15 starting at (1,
  // 1). The bar fills exactly that.
  EXPECT_EQ(bar->geometry(), QRect(1, 1, 300, 15));
  EXPECT_EQ(bar->geometry(), main.lbStatus->contentsRect());
  EXPECT_TRUE(bar->isHidden());
  EXPECT_EQ(bar->minimum(), 0);
  EXPECT_EQ(bar->maximum(), 20);
  EXPECT_EQ(bar->value(), 0);
}

TEST_F(WindowLayoutTest, FixedDialogWindowAtItsPlace) {
  TMain& main = MakeWindow();
  EXPECT_EQ(main.windowTitle(), QStringLiteral("Zorvik"));
  // Equal minimum and maximum sizes are what fixes the window. The height ends with the status
  // line: 235 + 17 = 252.
  EXPECT_EQ(main.minimumSize(), QSize(302, 252));
  EXPECT_EQ(main.maximumSize(), QSize(302, 252));
  EXPECT_EQ(main.pos(), QPoint(463, 284));
  const Qt::WindowFlags flags = main.windowFlags();
  EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_EQ(main.font().pixelSize(), 11);
  main.show();
  // Measured again after show(), when a layout or the platform could have changed the size.
  EXPECT_EQ(main.size(), QSize(302, 252));
}

struct PlaceCase {
  const char* name;
  QRect available;  // the screen's free area
  QPoint expected;  // of a 302 x 252 window that wants 463, 284
};

// At its home the window reaches to 463 + 302 = 765 and 284 + 252 = 536, so an area of exactly
// that size still fits. An area 512 high moves it up to 512 - 252 = 260, and one 640 wide moves it
// left to 640 - 302 = 338. With 200 x 200 the same sum would be negative, and the area's own
// corner wins.
const PlaceCase kPlaces[] = {
    {"fits", {0, 0, 1024, 768}, {463, 284}},
    {"just fits", {0, 0, 765, 536}, {463, 284}},
    {"too low: up just enough", {0, 0, 1366, 512}, {463, 260}},
    {"too narrow: left just enough", {0, 0, 640, 800}, {338, 284}},
    {"taskbar at the top", {0, 300, 1024, 468}, {463, 300}},
    {"smaller than the window: its corner stays in view", {0, 0, 200, 200}, {0, 0}},
    {"a second screen to the right", {1920, 0, 1280, 1024}, {1920, 284}},
};

TEST_F(WindowLayoutTest, WindowIsMovedOnlyAsFarAsTheScreenNeeds) {
  for (const PlaceCase& c : kPlaces) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FitOnScreen(kHomePosition, {302, 252}, c.available), c.expected);
  }
}

// Qt's frame of a window that is shown can be smaller than its client area
// (Wine at a raised DPI); what is fitted is never less than the client.
TEST_F(WindowLayoutTest, TheRectangleFittedOnTheScreenHoldsTheClientArea) {
  const QRect client(463, 306, 302, 252);
  // The client area runs to 463 + 302 = 765 and 306 + 252 = 558. This frame reaches 773 and 566
  // and holds it whole, so it is returned unchanged.
  EXPECT_EQ(OuterRect({455, 274, 318, 292}, client), QRect(455, 274, 318, 292));
  // This frame starts one pixel too far right and ends one short at the right and at the bottom.
  // The result covers both rectangles: x from 463 to 765, y from 290 to 558, so 302 x 268.
  EXPECT_EQ(OuterRect({464, 290, 300, 267}, client), QRect(463, 290, 302, 268));
  EXPECT_EQ(OuterRect(client, client), client) << "no frame known yet";
}

// How much the closed port list narrows its text: not at all when it fits,
// just enough when that keeps it readable, else its end is shown.
TEST_F(WindowLayoutTest, TheClosedPortListNarrowsATextOnlySoFar) {
  TMain& main = MakeWindow();
  const QFontMetrics metrics = main.cbComPort->fontMetrics();
  const QString text = QString::fromUtf8("COM7 (нет)");
  const int width = metrics.horizontalAdvance(text);
  // A box exactly as wide as the text counts as fitting, so the factor is 1.0 and nothing is
  // squeezed.
  EXPECT_EQ(ClosedBoxNarrowing(metrics, text, width), 1.0);
  EXPECT_EQ(ClosedBoxNarrowing(metrics, text, width + 20), 1.0);
  // Widths are measured from the font in use, so the test does not depend on a particular one. A
  // text 60 pixels wide would get a box of 48 and a factor of at most 0.8.
  const int tight = width * 8 / 10;
  const double narrowing = ClosedBoxNarrowing(metrics, text, tight);
  EXPECT_GE(narrowing, kNarrowestText);
  EXPECT_LE(width * narrowing, tight);
  // Half the width would need a factor near 0.5. The answer 0.0 is no factor but the sign that the
  // text is not to be narrowed, so callers must test for it before scaling.
  EXPECT_EQ(ClosedBoxNarrowing(metrics, text, width / 2), 0.0);
}

// An absent port reads whole in the closed box of the window: "COM7 (нет)",
// never "…7 (нет)".
TEST_F(WindowLayoutTest, AnAbsentPortReadsWholeInTheClosedList) {
  // Written before MakeWindow, because the window reads its settings while it is built. The
  // fixture lists COM1 and COM3, so COM7 is stored but absent.
  WriteIni("[General]\r\nComPort=COM7\r\n");
  TMain& main = MakeWindow();
  ASSERT_EQ(main.cbComPort->currentText(), QString::fromUtf8("COM7 (нет)"));
  QStyleOptionComboBox option;
  // Gives the option the widget's rectangle, font and state. The style works out the edit field
  // from that rectangle.
  option.initFrom(main.cbComPort);
  const QRect field = main.cbComPort->style()->subControlRect(
      QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, main.cbComPort);
  // Above 0.0 means that the text is shown whole, narrowed or not, in the space that the real
  // style leaves for it.
  EXPECT_GT(ClosedBoxNarrowing(main.cbComPort->fontMetrics(), main.cbComPort->currentText(),
                               field.width() - 2),
            0.0)
      << "the field is " << field.width() << " pixels wide";
}

// The desktop entry's icon, the very pictures that the install lays out.
TEST_F(WindowLayoutTest, WindowShowsTheIconOfTheDesktopEntry) {
  TMain& main = MakeWindow();
  const QIcon icon = main.windowIcon();
  // Both sizes must be in the icon itself. If one were missing, pixmap() could scale another, and
  // the comparison below would be of a scaled picture.
  for (const int size : {48, 256}) {
    SCOPED_TRACE(size);
    EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size))) << icon.availableSizes().size();
    const QImage installed(
        QStringLiteral(ZORVIK_BIN_DIR "/src/app/icons/%1x%1/apps/%2.png").arg(size).arg(kAppId));
    // A missing or unreadable file gives a null image. Stopping here keeps the pixel reads below
    // on a real picture.
    ASSERT_FALSE(installed.isNull());
    const QImage shown = icon.pixmap(QSize(size, size)).toImage();
    // Premultiplied both, as the icon keeps its pictures.
    EXPECT_EQ(shown.convertToFormat(QImage::Format_ARGB32_Premultiplied),
              installed.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    // Drawn, not blank: a transparent corner and the opaque camera in front.
    EXPECT_EQ(qAlpha(installed.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(installed.pixel(size * 3 / 4, size * 3 / 4)), 255);
  }
}

TEST_F(WindowLayoutTest, SpeedListHasTheTenSpeedsWith115200Picked) {
  TMain& main = MakeWindow();
  QStringList items;
  for (int i = 0; i < main.cbBaudRate->count(); ++i) {
    items << main.cbBaudRate->itemText(i);
  }
  EXPECT_EQ(items, QStringList({"9600", "19200", "38400", "57600", "115200", "230400", "250000",
                                "460800", "921600", "1250000"}));
  // Indexes start at 0, so 4 is the fifth entry, 115200.
  EXPECT_EQ(main.cbBaudRate->currentIndex(), 4);
  for (QComboBox* list : {main.cbComPort, main.cbBaudRate}) {
    EXPECT_FALSE(list->isEditable());
  }
}

TEST_F(WindowLayoutTest, PictureIsWhiteBeforeAnyFrame) {
  TMain& main = MakeWindow();
  Picture white;
  white.FillWhite();
  // The held picture and the painted one are compared separately, as a widget can paint something
  // else than the window holds.
  EXPECT_EQ(ComparePictures(white, main.CurrentPicture()), "");
  EXPECT_EQ(ComparePictures(white, GrabPicture(main)), "");
  EXPECT_EQ(main.Img->Image().format(), QImage::Format_RGB888);
}

// Run by the test "zorvik_app_hidpi" with QT_SCALE_FACTOR=2: every frame
// pixel becomes a sharp square of whole device pixels.
TEST_F(WindowLayoutTest, HighDensityScreenScalesThePictureByWholePixels) {
  TMain& main = MakeWindow();
  const FrameBuffer frame = PatternFrame(8);
  WriteFile(Path("frame.raw"),
            std::vector<std::uint8_t>(frame.Bytes().begin(), frame.Bytes().end()));
  dialogs.openAnswers.push_back(FileChoice{QString::fromStdString(Path("frame.raw").string()), 0});
  main.bnOpen->click();
  const QPixmap shot = main.Img->grab();
  const int scale = int(shot.devicePixelRatio());
  // In a run at normal density there is nothing to check, so the test is reported as skipped and
  // not as passed.
  if (scale < 2) {
    GTEST_SKIP() << "one device pixel per logical pixel here";
  }
  // The scale was cut to a whole number, so a ratio of 2.5 would stop here instead of being
  // compared as 2.
  ASSERT_EQ(shot.devicePixelRatio(), double(scale));
  const QImage image = shot.toImage();
  ASSERT_EQ(image.size(), QSize(kFrameWidth * scale, kFrameHeight * scale));
  const Picture expected = Converted(frame);
  int wrong = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      // Dividing maps a block of device pixels to one frame pixel: at scale 2, columns 6 and 7
      // both belong to column 3. Mismatches are counted, so a wrong picture gives one failure and
      // not one for each pixel.
      wrong += ColorAt(image, x, y) != expected.Pixel(x / scale, y / scale);
    }
  }
  EXPECT_EQ(wrong, 0);
}

// Tab walks the four buttons and never stops on the two lists.
TEST_F(WindowLayoutTest, TabOrderIsTheFourButtons) {
  TMain& main = MakeWindow();
  main.show();
  // Keyboard focus belongs to the active window, so the window is shown and activated, and the
  // wait ends when that has happened.
  QApplication::setActiveWindow(&main);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
  ASSERT_EQ(QApplication::focusWidget(), main.bnOpen);
  // The walk starts on bnOpen, which has the focus after start. The fourth step returns to it and
  // the fifth goes on to bnSave, which shows that the order closes into a ring.
  const std::vector<QWidget*> order = {main.bnSave, main.Button1, main.bnGetScreenShot, main.bnOpen,
                                       main.bnSave};
  for (QWidget* expected : order) {
    // The key goes to whichever widget has the focus now, so each step starts where the one before
    // ended.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), expected)
        << "focus on " << QApplication::focusWidget()->objectName().toStdString();
  }
  EXPECT_FALSE(main.bnOpen->isDefault());
  EXPECT_FALSE(main.bnOpen->autoDefault());
}

TEST_F(WindowLayoutTest, EscClosesTheWindowAndSavesTheSettings) {
  TMain& main = MakeWindow();
  main.show();
  QApplication::setActiveWindow(&main);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
  QTest::keyClick(&main, Qt::Key_Escape);
  // The window is hidden but not destroyed, so `main` can still be used until CloseWindow below;
  // after that the reference is dead.
  EXPECT_FALSE(main.isVisible());
  EXPECT_FALSE(IniExists()) << "written once, when the window is destroyed";
  CloseWindow();
  // The test made no portable file, so the settings go to the user's file. COM1 is the first port
  // in the fixture's list.
  EXPECT_NE(ReadIni(UserIniPath()).find("ComPort=COM1"), std::string::npos)
      << ReadIni(UserIniPath());
}

TEST_F(WindowLayoutTest, CtrlCCopiesThePicture) {
  TMain& main = MakeWindow();
  const FrameBuffer frame = PatternFrame(7);
  WriteFile(Path("frame.raw"),
            std::vector<std::uint8_t>(frame.Bytes().begin(), frame.Bytes().end()));
  dialogs.openAnswers.push_back(FileChoice{QString::fromStdString(Path("frame.raw").string()), 0});
  main.bnOpen->click();
  main.show();
  QApplication::setActiveWindow(&main);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
  // Emptied first, so that a picture left on the clipboard by something else cannot make the test
  // pass.
  QApplication::clipboard()->clear();
  QTest::keyClick(&main, Qt::Key_C, Qt::ControlModifier);
  const QImage copied = QApplication::clipboard()->image();
  // The clipboard may hand the picture back in another pixel layout, so it is converted before the
  // comparison.
  EXPECT_EQ(ComparePictures(Converted(frame), copied.convertToFormat(QImage::Format_RGB888)), "");
}

}  // namespace
}  // namespace zorvik::app::testing
