// Opening a stored raw screen file: at most RawFrameSize bytes from its start
// replace the start of the frame; the rest of the frame stays as it was.
#pragma once

#include <string>
#include <string_view>

#include "frame/frame.h"

namespace zorvik {

enum class RawLoadResult { kOk, kCannotOpen, kCannotRead };

inline constexpr std::string_view kCannotOpenFile = "Не могу открыть файл!";
inline constexpr std::string_view kCannotReadFile = "Не могу прочитать файл!";

// kCannotOpen for a path that is no ordinary file (a folder, a pipe, a
// device); kCannotRead when not one byte could be read. The frame is
// untouched then.
RawLoadResult LoadRawFile(const std::string& path, FrameBuffer& frame);

// The message box text for a failed load (empty for kOk).
std::string_view RawLoadMessage(RawLoadResult result);

}  // namespace zorvik
