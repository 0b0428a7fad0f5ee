// What the window and the command line say of the files they write and
// open: the window's words are the system's own, the command line's English
// ones stand beside them.
#pragma once

#include <cstdint>
#include <string_view>

#include "text/language.h"

namespace zorvik {

enum class FrameText {
  kPictureSaved,     // the path follows
  kRawSaved,         // the path follows
  kFileOpened,       // the file's name follows
  kCannotWriteFile,  // {1}: the file, {2}: the system's reason
  kCannotOpenFile,   // a raw file
  kCannotReadFile,   // a raw file that gives not one byte
  kRawSize,          // counts {1}, its bytes; {2}: a frame's
  kRawSizeAtLeast,   // {1}: the bytes counted, more than any frame; {2}: a frame's
  kEnd,
};

std::string_view Text(FrameText id, Language language);
// A text that counts, in the form that goes with `count`.
std::string_view Text(FrameText id, Language language, std::uint64_t count);

}  // namespace zorvik
