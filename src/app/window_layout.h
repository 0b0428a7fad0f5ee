// Where the window's controls stand: the form's table, in pixels of the
// client area. Each row is named as the form names its control. The window is
// built from these rows, and the scripts that click the real window (under
// Wine, from the installed package) read them through scripts/check-helpers.sh,
// so each row stays on one line in this shape.
#pragma once

#include <QRect>
#include <QSize>

#include "frame/frame.h"

namespace zorvik::app::layout {

inline constexpr QSize kClientArea{302, 252};

inline constexpr QRect Bevel1{7, 7, 178, 222};
inline constexpr QRect Img{8, 8, 176, 220};
inline constexpr QRect Bevel2{192, 72, 105, 121};
inline constexpr QRect Label3{206, 77, 28, 13};
inline constexpr QRect Label4{208, 117, 51, 13};
inline constexpr QRect bnOpen{200, 8, 89, 25};
inline constexpr QRect bnSave{200, 40, 89, 25};
inline constexpr QRect Button1{200, 200, 89, 25};
inline constexpr QRect cbComPort{208, 90, 73, 21};
inline constexpr QRect cbBaudRate{208, 130, 73, 21};
inline constexpr QRect bnGetScreenShot{200, 160, 89, 25};
inline constexpr QRect lbStatus{0, 235, 302, 17};

// The picture shows the frame pixel for pixel, and the status line spans the window.
static_assert(Img.width() == kFrameWidth && Img.height() == kFrameHeight);
static_assert(lbStatus.width() == kClientArea.width() &&
              lbStatus.bottom() + 1 == kClientArea.height());

}  // namespace zorvik::app::layout
