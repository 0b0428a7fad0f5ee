// The texts of the picture's context menu, the zoom window and series mode,
// each written once.
#pragma once

namespace zorvik::app {

inline constexpr const char* kCopyText = "Копировать";
inline constexpr const char* kZoomText = "Увеличить...";
inline constexpr const char* kSaveToFolderText = "Сохранять снимки в папку...";
inline constexpr const char* kStopSavingText = "Не сохранять снимки автоматически";
inline constexpr const char* kRepeatText = "Повторять снимок...";

}  // namespace zorvik::app
