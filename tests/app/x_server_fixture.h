// A window test on a real X server, with the test's own connection to it.
#pragma once

#include <QGuiApplication>
#include <QTest>

#include "window_fixture.h"
#include "x_server.h"

namespace zorvik::app::testing {

class XServerTest : public WindowTest {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
      GTEST_SKIP() << "needs the xcb platform on an X server";
    }
    x = XServer::Connect();
    ASSERT_NE(x, nullptr) << "no X server with the test extension";
  }

  // Shown, drawn and taking keys.
  static void ShowAndActivate(QWidget& window) {
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }

  // The middle of a widget, in the server's pixels.
  static QPoint Middle(const QWidget& widget) {
    const QPointF logical = widget.mapToGlobal(widget.rect().center());
    return (logical * widget.devicePixelRatioF()).toPoint();
  }

  std::unique_ptr<XServer> x;
};

}  // namespace zorvik::app::testing
