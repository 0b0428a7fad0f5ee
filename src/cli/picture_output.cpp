#include "picture_output.h"

#include <cstdio>

#include "console.h"
#include "frame/picture_names.h"
#include "messages.h"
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
    return Error{ErrorKind::kUnsupported, std::string(Text(Msg::kStdoutIsTerminal))};
  }
  if (!SetStdoutBinary())
    return Error{ErrorKind::kSystem, std::string(Text(Msg::kStdoutNotBinary))};
  return std::nullopt;
}

Error WriteError(const std::string& path, const Error& error) {
  return {
      error.kind,
      Text(FrameText::kCannotWriteFile, {path, error.reason.empty() ? error.text : error.reason}),
      error.reason};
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
    error.text = Text(Msg::kCannotEncode, {error.text});
    if (!source.empty()) error.text = source + ": " + error.text;
    return error;
  }

  switch (target.kind) {
    case PictureTarget::Kind::kStdout:
      if (!WriteToStdout(*image)) {
        return Error{ErrorKind::kSystem, std::string(Text(Msg::kCannotWriteStdout))};
      }
      return std::string();
    case PictureTarget::Kind::kReplace:
      if (std::optional<Error> error = WriteFileAtomically(target.path, *image)) {
        return WriteError(target.path, *error);
      }
      return target.path;
    case PictureTarget::Kind::kFreeName: {
      std::string failed;
      Result<std::string> written = WriteUnderFreeName(target.path, *image, &failed);
      if (written) return written;
      // No reason of the system's: every numbered name was taken.
      if (written.error().reason.empty()) {
        return Error{ErrorKind::kSystem, Text(Msg::kAllNumberedNamesTaken,
                                              {target.path, std::to_string(kMaxFreeNumber)})};
      }
      return WriteError(failed, written.error());
    }
  }
  return Error{ErrorKind::kUnsupported, "no such picture target"};
}

void PrintPath(const std::string& path) {
  WriteText(stdout, path + "\n");
  std::fflush(stdout);
}

}  // namespace zorvik::cli
