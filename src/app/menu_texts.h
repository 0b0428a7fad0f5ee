// The texts of the picture's context menu, the zoom window and series mode,
// each written once.
#pragma once

namespace zorvik::app {

inline constexpr const char* kCopyText = "Копировать";
inline constexpr const char* kZoomText = "Увеличить...";
inline constexpr const char* kSaveToFolderText = "Сохранять снимки в папку...";
inline constexpr const char* kStopSavingText = "Не сохранять снимки автоматически";
inline constexpr const char* kRepeatText = "Повторять снимок...";

// The dialogs behind them.
inline constexpr const char* kChooseFolderTitle = "Сохранять снимки в папку";
inline constexpr const char* kRepeatTitle = "Повторять снимок";
inline constexpr const char* kRepeatLabel = "Снимать каждые N секунд (0 — не повторять):";

// The capture button while captures repeat.
inline constexpr const char* kStopText = "Стоп";
// Series mode: the box for a folder that takes no files ({1}: the folder,
// {2}: the system's reason).
inline constexpr const char* kFolderUnusable = "Не могу сохранять снимки в папку {1}: {2}";

}  // namespace zorvik::app
