// Where the command line puts a picture: standard output (`-o -`), a named
// file that is replaced whole, or a free name that replaces nothing. The
// capture and the convert command both go through WritePicture.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "frame/frame.h"
#include "frame/image_format.h"
#include "frame/rgb_image.h"
#include "sys/error.h"

namespace zorvik::cli {

struct PictureTarget {
  enum class Kind {
    kStdout,    // the bytes themselves, for a pipe
    kReplace,   // `path`, written atomically over what is there
    kFreeName,  // `path` or the first of its numbered names that is free
  } kind = Kind::kReplace;
  std::string path;
  ImageFormat format = ImageFormat::kPng;
  int scale = kMinScale;  // each pixel a scale x scale block
};

// Readies standard output for picture bytes: nothing when it is ready; a
// kUnsupported error when it is a terminal or was closed when the program
// started (the user has to redirect it).
std::optional<Error> PrepareStdoutForPicture();

// Whether `path` names a folder for pictures: one that is there, or a name
// that ends in a separator. Such a folder takes each picture under a name
// of its own.
bool NamesFolder(const std::string& path);

// A failed write of `path` in the command line's words, with the OS's.
Error WriteError(const std::string& path, const Error& error);

// Converts the frame, encodes it and writes it to the target. The path
// written (empty for standard output), or the reason; an encoder's reason
// starts with `source` and ": " when `source` (the raw file) is given.
Result<std::string> WritePicture(const FrameBuffer& frame, const PictureTarget& target,
                                 const std::string& source = {});

// A written file's path on standard output, a line of its own, for scripts;
// the reason when it could not be written there (a full disk, a closed pipe).
std::optional<Error> PrintPath(const std::string& path);

}  // namespace zorvik::cli
