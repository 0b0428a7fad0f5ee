// Opening a stored raw screen file: at most RawFrameSize bytes from its start
// replace the start of the frame; the rest of the frame stays as it was.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "frame/frame.h"
#include "text/language.h"

namespace zorvik {

enum class RawLoadResult { kOk, kCannotOpen, kCannotRead };

// kCannotOpen for a path that is no ordinary file (a folder, a pipe, a
// device); kCannotRead when not one byte could be read. The frame is
// untouched then.
RawLoadResult LoadRawFile(const std::string& path, FrameBuffer& frame);

// The message box text for a failed load (empty for kOk): the window's
// "Не могу открыть файл!" in Russian.
std::string_view RawLoadMessage(RawLoadResult result, Language language);

// The size of the file a load read from, so that a file that is not one
// whole frame can be told apart. Beyond the frame the bytes are only
// counted, up to kRawCountLimit; a file that goes on past it is `atLeast`.
struct RawFileSize {
  std::uint64_t bytes = 0;
  bool atLeast = false;
};
inline constexpr std::uint64_t kRawCountLimit = std::uint64_t{64} << 20;

RawLoadResult LoadRawFile(const std::string& path, FrameBuffer& frame, RawFileSize& size);
// The same, and for kCannotOpen the system's reason in `reason`.
RawLoadResult LoadRawFile(const std::string& path, FrameBuffer& frame, RawFileSize& size,
                          std::string& reason);
// The same from a stream already open (standard input); kCannotRead when it
// gives nothing.
RawLoadResult LoadRawStream(std::FILE* stream, FrameBuffer& frame, RawFileSize& size);

// The kind of picture file that `start` (the first bytes of a file) begins
// like: "PNG", "BMP", "JPEG" or "GIF"; nothing for anything else, a raw frame
// among them.
std::optional<std::string_view> PictureKindOf(std::span<const std::uint8_t> start);

// The status text for a file that is not one whole frame, e.g.
// "Размер файла 100 байт, а не 154880 байт."
std::string RawSizeNote(const RawFileSize& size, Language language);

}  // namespace zorvik
