// The settings of Zorvik as one value: the keys of the settings file with
// their defaults, loaded and saved through the private-profile calls. The
// window loads them at start and saves them at exit; the command line only
// loads them; the phone directory is loaded afresh at every capture, so that
// a folder put into the file by hand counts at once.
#pragma once

#include <string>

#include "text/language.h"

namespace zorvik {

struct Settings {
  std::string port;                 // General/ComPort: "" when absent
  std::string baudText = "115200";  // General/BaudRate: read as a number, written as it stands
  bool pims = false;                // General/PIMS_mode: only 1 is on
  std::string imagePath = "/";      // Phone/ImagePath: read, never written

  // The file's values, each key's default where the file, its section or the
  // key is missing. Text values stop at 511 bytes.
  static Settings Load(const std::string& path);

  // Writes the keys the window keeps, leaving the rest of the file as it
  // was; creates the file when missing. False when a key could not be
  // written (the window does not look: it has nowhere to say so at exit).
  bool Save(const std::string& path) const;
};

// The settings file for --help (and so the manual pages), as a "Files:"
// block: where the file is looked for, `path` as the file of this run, and
// each key with its meaning and default, in `language`. Ends with a line end.
std::string SettingsFileHelp(const std::string& path, Language language = Language::kEnglish);

}  // namespace zorvik
