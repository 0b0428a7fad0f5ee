#include "settings/settings_path.h"

namespace zorvik {

namespace {

// Every platform's separators count, and the drive colon with them, so that
// a Windows path means the same wherever it is handled.
constexpr const char* kSeparators = "\\/:";

}  // namespace

std::string SettingsPathFor(const std::string& executablePath) {
  const std::size_t dot = executablePath.rfind('.');
  const std::size_t separator = executablePath.find_last_of(kSeparators);
  const bool hasExtension =
      dot != std::string::npos && (separator == std::string::npos || dot > separator);
  return (hasExtension ? executablePath.substr(0, dot) : executablePath) + ".ini";
}

std::string WindowExecutableBeside(const std::string& executablePath) {
  const std::size_t separator = executablePath.find_last_of(kSeparators);
  const std::string folder =
      separator == std::string::npos ? std::string() : executablePath.substr(0, separator + 1);
  return folder + "zorvik";
}

}  // namespace zorvik
