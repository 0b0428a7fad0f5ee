// The settings of Zorvik as one value: the keys of the settings file with
// their defaults, loaded and saved through the private-profile calls. The
// window loads them at start and saves them at exit; the command line only
// loads them; the phone directory is loaded afresh at every capture, so that
// a folder put into the file by hand counts at once.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "sys/error.h"
#include "text/language.h"

namespace zorvik {

struct Settings {
  std::string port;                 // General/ComPort: "" when absent
  std::string baudText = "115200";  // General/BaudRate: read as a number, written as it stands
  bool pims = false;                // General/PIMS_mode: only 1 is on
  // Phone/ImagePath: read, never written; the code page's 8-bit text, as
  // every name on the phone is.
  std::string imagePath = "/";

  // The file's values, each key's default where the file, its section or the
  // key is missing. Text values stop at 511 bytes.
  static Settings Load(const std::string& path);

  // Why the file at `path` can't be read, so that Load gives the defaults
  // although it is there (a folder, a pipe, a device, a file over 16 MiB);
  // nothing when it reads, or when it is missing.
  static std::optional<Error> FileProblem(const std::string& path);

  // Writes the keys the window keeps, leaving the rest of the file as it
  // was; creates the file when missing. Each key is tried; the reason the
  // first that failed was not written, or nothing.
  std::optional<Error> Save(const std::string& path) const;
};

// The keys of the file that a capture reads, for a front end that says
// where a value came from.
enum class SettingsKey { kComPort, kBaudRate, kPimsMode, kImagePath };

// "ComPort", "BaudRate", "PIMS_mode", "ImagePath".
std::string_view KeyName(SettingsKey key);

// The key's value as the file at `path` holds it, up to 64 KiB, and so
// also where Load cuts it short (at 511 bytes); nothing when the file, its
// section or the key is missing.
std::optional<std::string> StoredValue(const std::string& path, SettingsKey key);

// Whether the lines of the file at `path` end in CR alone (a CR and no LF
// anywhere), so that it reads as one line that sets no key.
bool LinesEndInCrAlone(const std::string& path);

// The settings file for --help (and so the manual pages), as a "Files:"
// block: where the file is looked for, `path` as the file of this run, and
// each key with its meaning and default, in `language`. Ends with a line end.
std::string SettingsFileHelp(const std::string& path, Language language = Language::kEnglish);

}  // namespace zorvik
