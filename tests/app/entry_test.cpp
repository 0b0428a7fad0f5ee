// The program's start and end through RunApplication, as main() runs it.
#include "entry.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <stdexcept>

#include "window_fixture.h"

namespace zorvik::app::testing {
namespace {

using EntryTest = WindowTest;

// Finds the window by its type, since RunApplication builds it and returns only a number. Null
// means that no TMain exists, either not yet or no longer.
TMain* TheWindow() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* main = qobject_cast<TMain*>(widget)) {
      return main;
    }
  }
  return nullptr;
}

TEST_F(EntryTest, FailureWhileBuildingShowsOneBoxAndEndsWithZero) {
  WindowOptions options = Options();
  // The throw comes while the window is being built, and its text is what the box has to show
  // below.
  options.listPorts = [](const std::string&) -> std::vector<std::string> {
    throw std::runtime_error("Недостаточно памяти");
  };
  bool windowShown = false;
  // Looked at while the box is up, because afterwards no window is left to ask. The null check
  // comes first, as the window may not exist at all.
  dialogs.onError = [&](const Message&) {
    windowShown = TheWindow() != nullptr && TheWindow()->isVisible();
  };
  EXPECT_EQ(RunApplication(options), 0);
  ASSERT_TRUE(ShownZorvikBox(dialogs.errors));
  EXPECT_EQ(dialogs.errors[0].text, QString::fromUtf8("Недостаточно памяти"));
  EXPECT_FALSE(windowShown);
  EXPECT_EQ(TheWindow(), nullptr);
}

TEST_F(EntryTest, EscEndsTheProgramAndTheSettingsAreWritten) {
  WriteIni("[General]\r\nComPort=COM3\r\nBaudRate=57600\r\nPIMS_mode=1\r\n");
  bool closedByEsc = false;
  // Queued before RunApplication, so it fires once an event loop runs. A failed ASSERT leaves only
  // this lambda: closedByEsc then stays false and the test fails at its check.
  QTimer::singleShot(0, [&closedByEsc] {
    TMain* main = TheWindow();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->isVisible());
    QApplication::setActiveWindow(main);
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    QTest::keyClick(main, Qt::Key_Escape);
    closedByEsc = !main->isVisible();
  });
  // A safety net: a window that Esc did not close ends the loop anyway.
  QTimer safetyNet;
  safetyNet.setSingleShot(true);
  // Exit code 1 keeps this way out apart from the normal end, for which 0 is expected.
  QObject::connect(&safetyNet, &QTimer::timeout, [] { QApplication::exit(1); });
  safetyNet.start(10000);
  EXPECT_EQ(RunApplication(Options()), 0);
  EXPECT_TRUE(closedByEsc);
  EXPECT_EQ(TheWindow(), nullptr);
  // The whole text is compared, so key order, CRLF line ends and the absence of added keys count
  // too.
  EXPECT_EQ(ReadIni(), "[General]\r\nComPort=COM3\r\nBaudRate=57600\r\nPIMS_mode=1\r\n");
  EXPECT_TRUE(dialogs.errors.empty());
}

// Qt's own buttons and file dialogs inside the window read Russian too.
TEST_F(EntryTest, QtsOwnTextsAreRussian) {
  QString cancel;
  QString lookIn;
  QTimer::singleShot(0, [&] {
    TMain* main = TheWindow();
    ASSERT_NE(main, nullptr);
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Zorvik"), QString(),
                    QMessageBox::Ok | QMessageBox::Cancel, main);
    // The box is never shown: its button has its text from construction, so no nested event loop
    // is needed.
    cancel = box.button(QMessageBox::Cancel)->text();
    QFileDialog dialog(main);
    // The label searched for below belongs to Qt's own widget dialog, not to the desktop's. Were
    // it not found, lookIn would stay empty and the last check would fail.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (auto* label = dialog.findChild<QLabel*>(QStringLiteral("lookInLabel"))) {
      lookIn = label->text();
    }
    main->close();
  });
  EXPECT_EQ(RunApplication(Options()), 0);
  EXPECT_EQ(cancel.toStdString(), "Отмена");
  EXPECT_EQ(lookIn.toStdString(), "Перейти к:");
}

}  // namespace
}  // namespace zorvik::app::testing
