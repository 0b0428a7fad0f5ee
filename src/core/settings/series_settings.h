// The window's keys of section [Series]: the folder of series mode, the
// interval of repeated captures and the zoom window's last zoom. Read when
// the window is created, written when it is destroyed, beside the keys of
// [General], which keep their meaning. A value that can't be read, or is out
// of range, counts as missing.
#pragma once

#include <optional>
#include <string>

#include "sys/error.h"

namespace zorvik {

inline constexpr int kMinZoom = 1;
inline constexpr int kMaxZoom = 16;
inline constexpr int kDefaultZoom = 3;
inline constexpr int kMaxRepeatSeconds = 24 * 60 * 60;

namespace series_keys {
inline constexpr const char* kSeries = "Series";
inline constexpr const char* kFolder = "Folder";
inline constexpr const char* kRepeatSeconds = "RepeatSeconds";
inline constexpr const char* kZoom = "Zoom";
}  // namespace series_keys

struct SeriesSettings {
  std::string folder;     // a path, as the program holds one; empty: series mode off
  int repeatSeconds = 0;  // 1 to kMaxRepeatSeconds; 0: no repeating
  int zoom = kDefaultZoom;

  bool operator==(const SeriesSettings&) const = default;

  static SeriesSettings Load(const std::string& path);

  // Writes each key that the file has, or whose value is not the default, so
  // that a run that never used them leaves the file as the keys of [General]
  // alone make it. The reason the first write that failed did not happen, or
  // nothing.
  std::optional<Error> Save(const std::string& path) const;
};

}  // namespace zorvik
