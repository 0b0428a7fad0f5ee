// zorvik: the window.
#include <QApplication>

#include "entry.h"
#include "sys/interrupt.h"

int main(int argc, char** argv) {
  // An interrupt still ends the window at once, but gives its port back first.
  zorvik::CleanUpOnInterrupt();
  // Whole scale factors only, so that the picture's pixels stay square and sharp.
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
  QApplication application(argc, argv);
  return zorvik::app::RunApplication({});
}
