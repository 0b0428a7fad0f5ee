// Where the window opens: at its own place when it fits there, else moved
// just enough to be wholly on the screen.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace zorvik::app {

// The window's own place on the screen, left and top.
inline constexpr QPoint kHomePosition{463, 284};

// The top-left corner for a window of `frame` size that would go to `wanted`
// on a screen whose free area is `available`: `wanted` where the window fits
// there, otherwise the nearest corner at which it does. A window larger than
// the screen keeps its title bar (its top-left) in view.
QPoint FitOnScreen(QPoint wanted, QSize frame, const QRect& available);

// The window's outer rectangle, for FitOnScreen: its frame as Qt has it, and
// never less than its client area, which a frame that the system has not yet
// told Qt of can be (Wine at a raised DPI gives one narrower than the client).
QRect OuterRect(const QRect& frame, const QRect& client);

}  // namespace zorvik::app
