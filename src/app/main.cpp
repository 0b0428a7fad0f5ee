// zorvik: the window.
#include <QApplication>

#include "entry.h"

int main(int argc, char** argv) {
  // Whole scale factors only, so that the picture's pixels stay square and sharp.
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
  QApplication application(argc, argv);
  return zorvik::app::RunApplication({});
}
