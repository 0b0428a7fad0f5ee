// Where and as what the picture is saved, from the save dialog's answer.
#pragma once

#include <string>

#include "frame/image_format.h"

namespace zorvik::app {

// The save dialog's filters, in this order; BMP is the default.
inline constexpr int kBmpFilter = 0;
inline constexpr int kPngFilter = 1;

struct SaveTarget {
  std::string path;
  ImageFormat format = ImageFormat::kBmp;
};

// A name ending in ".png" or ".bmp" (any case) is saved in that format; any
// other name in the format of the chosen filter, whose extension is appended
// when the name has none.
SaveTarget ResolveSaveTarget(std::string path, int filterIndex);

}  // namespace zorvik::app
