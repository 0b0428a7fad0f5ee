/*
 * Turns a captured frame into an encoded image in memory and hands the bytes to one of three
 * destinations. Encoding comes before any output, so a frame that can't be encoded leaves the
 * destination untouched. Failures come back as an Error with a text for the user and, where the
 * system gave one, its reason kept apart. For standard output, PrepareStdoutForPicture has to
 * succeed before WritePicture runs, as WritePicture does not check the stream itself.
 */
#include "picture_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "console.h"
#include "frame/picture_names.h"
#include "messages.h"
#include "sys/atomic_file.h"
#include "sys/file_path.h"
#include "sys/standard_streams.h"

namespace zorvik::cli {

namespace {

// The system's reason for the last failed write to standard output.
std::string WriteFailure() {
  // The callers set errno to 0 before they write, so a value found here does not stem from an
  // earlier call. A failure that left it at 0 is reported with the text for EIO.
  const int error = errno;
  return error != 0 ? std::strerror(error) : std::strerror(EIO);
}

}  // namespace

std::optional<Error> PrepareStdoutForPicture() {
  // Nothing would be kept: a closed standard output writes into the void.
  if (StandardOutputWasClosed()) {
    return Error{ErrorKind::kUnsupported, std::string(Text(Msg::kStdoutClosed))};
  }
  // Binary bytes on a terminal garble it; a pipe or a file was meant.
  if (StdoutIsTerminal()) {
    return Error{ErrorKind::kUnsupported, std::string(Text(Msg::kStdoutIsTerminal))};
  }
  // In text mode Windows would write each byte 0x0A as 0x0D 0x0A and so spoil the image.
  if (!SetStdoutBinary())
    return Error{ErrorKind::kSystem, std::string(Text(Msg::kStdoutNotBinary))};
  return std::nullopt;
}

Error WriteError(const std::string& path, const Error& error) {
  // The kind and the bare reason are carried over, so a caller can still tell them from the new
  // text.
  return {error.kind, Text(FrameText::kCannotWriteFile, {path, error.ReasonOrText()}),
          error.reason};
}

Result<std::string> WritePicture(const FrameBuffer& frame, const PictureTarget& target,
                                 const std::string& source) {
  Picture picture;
  ConvertFrame(frame, picture);
  // At kMinScale the picture is encoded directly, without a scaled copy. Otherwise the scaled
  // picture is a temporary that lives until the end of this statement, long enough for EncodeImage
  // to read its View().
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
    case PictureTarget::Kind::kStdout: {
      errno = 0;
      const bool written = std::fwrite(image->data(), 1, image->size(), stdout) == image->size();
      // fwrite may only fill the buffer, so a full disk can first show in fflush. The flush stands
      // first in the condition so that it runs even after a short write.
      if (std::fflush(stdout) != 0 || !written) {
        const std::string reason = WriteFailure();
        return Error{ErrorKind::kSystem, Text(Msg::kCannotWriteStdout, {reason}), reason};
      }
      return std::string();
    }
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
      // Names `failed` instead of target.path, since the file that could not be written may be a
      // numbered one.
      return WriteError(failed, written.error());
    }
  }
  // Each case above returns, so this is reached only by a kind outside the enum.
  return Error{ErrorKind::kUnsupported, "no such picture target"};
}

bool NamesFolder(const std::string& path) {
  std::error_code ec;
  // The ending is tested first, so "shots/" counts as a folder before it exists. With `ec`,
  // is_directory returns false on an error instead of throwing.
  return path.ends_with('/') || path.ends_with('\\') ||
         std::filesystem::is_directory(FsPath(path), ec);
}

std::optional<Error> PrintPath(const std::string& path) {
  errno = 0;
  const bool written = WriteText(stdout, path + "\n");
  // The flush both reveals a failed write and lets a reading script see the path at once.
  if (std::fflush(stdout) == 0 && written) return std::nullopt;
  const std::string reason = WriteFailure();
  return Error{ErrorKind::kSystem, Text(Msg::kCannotWritePath, {reason}), reason};
}

}  // namespace zorvik::cli
