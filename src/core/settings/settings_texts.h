// What the help says of the settings file, in both languages of the command
// line (the window's --help is English).
#pragma once

#include <string_view>

#include "text/language.h"

namespace zorvik {

enum class SettingsText {
  kFiles,             // the heading of the block
  kHereThatIs,        // {1}: the settings file of this run
  kWhenMissing,       // {1}: a key's default
  kPortMeaning,       // [General] ComPort
  kBaudMeaning,       // [General] BaudRate
  kPimsMeaning,       // [General] PIMS_mode
  kImagePathMeaning,  // [Phone] ImagePath
  kWhereOnPosix,      // where the file is looked for, a line each place
  kWhereOnWindows,
  kTooLarge,  // a file not read for its size
  kEnd,
};

std::string_view Text(SettingsText id, Language language);

}  // namespace zorvik
