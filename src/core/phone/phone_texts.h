// Every text that a capture shows, in the system's own words: the window
// shows the Russian ones exactly, the command line the same texts in the
// language of its locale. One table (phone_texts.cpp), every language of a
// text beside the others (text/text_table.h).
#pragma once

#include <string_view>

#include "text/language.h"

namespace zorvik {

enum class PhoneText {
  kInitPhone,
  kSavingScreen,
  kInitPims,
  kNoAnswer,     // the status of a command that got no answer
  kNoAnswerBox,  // the box of a file read whose chunk did not come
  kDone,
  kReadingFile,   // the file's name follows
  kChangingDir,   // the directory follows
  kDeletingFile,  // the file's name follows
  kBadAnswer,
  kBadName,
  kCrcError,
  kErrorPrefix,  // the code, or kFileNotFound, follows
  kFileNotFound,
  // Replies that break the bounds a phone must keep; the transfer ends on them.
  kChunkTooLong,
  kChunkPastEnd,
  kNegativeSize,
  kNameTooLong,
  kBadChunkBody,
  kEmptyChunk,
  kNoSize,
  kEmptyFile,  // a screen copy of no byte, which would show as a black picture
  kOutOfMemory,
  kIncomplete,  // {1}: the bytes received, {2}: the size announced
  kNoFileHeader,
  kNoImagePath,  // a settings file whose ImagePath is there but empty
  kUnsafeName,   // the name follows, its control characters made visible
  kEnd,
};

std::string_view Text(PhoneText id, Language language);

}  // namespace zorvik
