// On Windows the settings stay beside the executable, as they always have.
#include "settings/settings_path.h"
#include "settings/settings_texts.h"

namespace zorvik {

std::string SettingsFile(const std::string& windowExecutable) {
  return SettingsPathFor(windowExecutable);
}

// The executable's folder is there already.
bool MakeSettingsFolder(const std::string&) { return true; }

std::string_view SettingsLocationText(Language language) {
  return Text(SettingsText::kWhereOnWindows, language);
}

}  // namespace zorvik
