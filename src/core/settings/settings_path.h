// Where the settings live: beside the executable, named after it.
#pragma once

#include <string>
#include <string_view>

namespace zorvik {

// The executable's path with its extension replaced by ".ini", or ".ini"
// appended when it has none. An extension is the part from the last "." that
// stands after the last path separator ("\\", "/") and drive colon.
std::string SettingsPathFor(const std::string& executablePath);

// zorvik.ini in the folder of this process's executable: the file that the
// window keeps, which the command line reads.
std::string SharedSettingsPath();

// Where the settings file is looked for, in a sentence for the help.
std::string_view SettingsLocationText();

// Section and key names of the settings file.
namespace settings_keys {
inline constexpr const char* kGeneral = "General";
inline constexpr const char* kComPort = "ComPort";
inline constexpr const char* kBaudRate = "BaudRate";
inline constexpr const char* kPimsMode = "PIMS_mode";
inline constexpr const char* kPhone = "Phone";
inline constexpr const char* kImagePath = "ImagePath";
inline constexpr int kDefaultBaud = 115200;
}  // namespace settings_keys

}  // namespace zorvik
