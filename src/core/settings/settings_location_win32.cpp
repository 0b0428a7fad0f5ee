// On Windows the settings stay beside the executable, as they always have.
#include "settings/settings_path.h"

namespace zorvik {

std::string SettingsFile(const std::string& windowExecutable) {
  return SettingsPathFor(windowExecutable);
}

// The executable's folder is there already.
bool MakeSettingsFolder(const std::string&) { return true; }

std::string_view SettingsLocationText(Language language) {
  if (language == Language::kRussian) return "Настройки хранятся в zorvik.ini рядом с программой.";
  return "The settings are kept in zorvik.ini beside the executable.";
}

}  // namespace zorvik
