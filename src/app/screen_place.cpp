/*
 * Keeps a window inside the free screen area, each axis on its own.
 */
#include "screen_place.h"

#include <algorithm>

namespace zorvik::app {
namespace {

int FitAxis(int wanted, int length, int start, int end) {
  // The start is applied last, so it wins when the window is too long: wanted 463, length 300,
  // range 0 to 700 gives 400; length 800 gives 0.
  return std::max(start, std::min(wanted, end - length));
}

}  // namespace

QPoint FitOnScreen(QPoint wanted, QSize frame, const QRect& available) {
  // The ends are left plus width and top plus height, as QRect's right() and bottom() are one
  // less.
  return {
      FitAxis(wanted.x(), frame.width(), available.left(), available.left() + available.width()),
      FitAxis(wanted.y(), frame.height(), available.top(), available.top() + available.height())};
}

QRect OuterRect(const QRect& frame, const QRect& client) { return frame.united(client); }

}  // namespace zorvik::app
