#include "picture_output.h"

#include <cstdio>

#include "console.h"
#include "frame/picture_names.h"
#include "sys/atomic_file.h"

namespace zorvik::cli {

namespace {

bool WriteToStdout(std::span<const std::uint8_t> bytes) {
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
  return std::fflush(stdout) == 0 && written;
}

}  // namespace

std::optional<Error> PrepareStdoutForPicture() {
  // Binary bytes on a terminal garble it; a pipe or a file was meant.
  if (StdoutIsTerminal()) {
    return Error{ErrorKind::kUnsupported,
                 "standard output is a terminal: redirect it, or give -o FILE"};
  }
  if (!SetStdoutBinary())
    return Error{ErrorKind::kSystem, "cannot switch standard output to binary"};
  return std::nullopt;
}

Result<std::string> WritePicture(const FrameBuffer& frame, const PictureTarget& target,
                                 const std::string& source) {
  Picture picture;
  ConvertFrame(frame, picture);
  Result<std::vector<std::uint8_t>> image =
      target.scale == kMinScale
          ? EncodeImage(picture, target.format)
          : EncodeImage(ScalePicture(picture, target.scale).View(), target.format);
  if (!image) {
    Error error = image.error();
    if (!source.empty()) error.text = source + ": " + error.text;
    return error;
  }

  switch (target.kind) {
    case PictureTarget::Kind::kStdout:
      if (!WriteToStdout(*image)) {
        return Error{ErrorKind::kSystem, "cannot write the picture to standard output"};
      }
      return std::string();
    case PictureTarget::Kind::kReplace:
      if (std::optional<Error> error = WriteFileAtomically(target.path, *image)) return *error;
      return target.path;
    case PictureTarget::Kind::kFreeName:
      return WriteUnderFreeName(target.path, *image);
  }
  return Error{ErrorKind::kUnsupported, "no such picture target"};
}

void PrintPath(const std::string& path) {
  std::fputs(path.c_str(), stdout);
  std::fputs("\n", stdout);
  std::fflush(stdout);
}

}  // namespace zorvik::cli
