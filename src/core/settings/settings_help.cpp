/*
 * Builds the settings part of the help as one string: where the file is looked for, the path in
 * use, then a line per key, padded so that the meanings share a column.
 */
#include "settings/settings_help.h"

#include "phone/capture.h"
#include "settings/settings_path.h"

namespace zorvik {
namespace {

// "  [General] ComPort    text": the key's place in the file, then its meaning.
std::string KeyLine(const char* section, const char* key, const std::string& meaning) {
  std::string line = std::string("  [") + section + "] " + key;
  // Pads or cuts to 23 characters: "  [General] ComPort" has 19 and gets 4 spaces. A longer prefix
  // would lose the end of its key name.
  line.resize(23, ' ');
  return line + meaning + "\n";
}

}  // namespace

std::string SettingsFileHelp(const std::string& path) {
  namespace keys = settings_keys;
  return "Files:\n" + std::string(SettingsLocationText()) + "\nHere that is " + path + ".\n" +
         KeyLine(keys::kGeneral, keys::kComPort, "the serial port") +
         KeyLine(keys::kGeneral, keys::kBaudRate,
                 "the line speed in bits per second (" + std::to_string(keys::kDefaultBaud) +
                     " when missing)") +
         KeyLine(keys::kGeneral, keys::kPimsMode,
                 "1: switch the phone to PIMS&FM mode before a capture") +
         KeyLine(keys::kPhone, keys::kImagePath,
                 "the phone's folder of the screen copy (" + std::string(kDefaultImagePath) +
                     " when missing)");
}

}  // namespace zorvik
