/*
 * Loads and saves three keys of one section through the profile calls. Read asks with a default
 * that stands for absence, and both Load and the presence check in Save rest on it. Nothing is
 * cached here: each lookup and each write names the path again.
 */
#include "settings/series_settings.h"

#include "settings/profile.h"
#include "text/decimal.h"

namespace zorvik {
namespace {

namespace keys = series_keys;

// A folder's full path may be longer than the other keys' buffer of 512
// bytes, and a path cut short would name another folder.
constexpr std::size_t kFolderBuffer = 4096;
// No setting holds this byte, so it tells a missing key from an empty one.
const std::string kAbsent = "\x01";

std::optional<std::string> Read(const char* key, const std::string& path,
                                std::size_t buffer = 512) {
  std::string value = GetProfileString(keys::kSeries, key, kAbsent, path, buffer);
  if (value == kAbsent) return std::nullopt;
  return value;
}

struct Presence {
  bool folder = false;
  bool repeat = false;
  bool zoom = false;
};

Presence PresentKeys(const std::string& path) {
  return {Read(keys::kFolder, path, kFolderBuffer).has_value(),
          Read(keys::kRepeatSeconds, path).has_value(), Read(keys::kZoom, path).has_value()};
}

}  // namespace

SeriesSettings SeriesSettings::Load(const std::string& path) {
  SeriesSettings settings;
  settings.folder = Read(keys::kFolder, path, kFolderBuffer).value_or("");
  if (const std::optional<std::string> repeat = Read(keys::kRepeatSeconds, path)) {
    // Text that doesn't parse, or a number outside the range, gives 0, so 86401 turns repeating
    // off instead of being clamped to 86400.
    settings.repeatSeconds =
        static_cast<int>(ParseWholeNumber(*repeat, 0, kMaxRepeatSeconds).value_or(0));
  }
  if (const std::optional<std::string> zoom = Read(keys::kZoom, path)) {
    settings.zoom =
        static_cast<int>(ParseWholeNumber(*zoom, kMinZoom, kMaxZoom).value_or(kDefaultZoom));
  }
  return settings;
}

std::optional<Error> SeriesSettings::Save(const std::string& path) const {
  const SeriesSettings defaults;
  const Presence present = PresentKeys(path);
  std::optional<Error> first;
  const auto write = [&](const char* key, const std::string& value) {
    std::optional<Error> error = WriteProfileString(keys::kSeries, key, value, path);
    if (!first) first = std::move(error);
  };
  // A key already in the file is written even at its default: with Zoom=5 stored and zoom back at
  // 3, skipping the write would bring 5 back at the next Load. A failed write doesn't stop the
  // later ones; only the first error is kept.
  if (present.folder || folder != defaults.folder) write(keys::kFolder, folder);
  if (present.repeat || repeatSeconds != defaults.repeatSeconds) {
    write(keys::kRepeatSeconds, std::to_string(repeatSeconds));
  }
  if (present.zoom || zoom != defaults.zoom) write(keys::kZoom, std::to_string(zoom));
  return first;
}

}  // namespace zorvik
