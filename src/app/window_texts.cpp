/*
 * Holds the window's Russian wording and turns an entry into text for Qt. A constant table pairs
 * ids with UTF-8 strings; Text looks an id up there, QText fills the numbered places when values
 * are given, and FromUtf8 makes the final QString. The table is constexpr, so it needs no set-up
 * before the first call.
 */
#include "window_texts.h"

#include "text/fill_in.h"
#include "text/text_table.h"

namespace zorvik::app {
namespace {

using Row = text::RussianOnly<WindowText>;

// Callers pass values by position, so a reworded text may move {1} and {2} about but must keep
// their numbers.
constexpr Row kTexts[] = {
    {WindowText::kCaption, "Zorvik"},
    {WindowText::kPortLabel, "Порт:"},
    {WindowText::kSpeedLabel, "Скорость:"},
    {WindowText::kOpenButton, "Открыть ..."},
    {WindowText::kSaveButton, "Сохранить ..."},
    {WindowText::kExitButton, "Выход"},
    {WindowText::kCaptureButton, "Снимок..."},
    {WindowText::kStopButton, "Стоп"},
    {WindowText::kGreeting, "Подключите телефон и нажмите «{1}»"},
    {WindowText::kSavingInto, "Снимки сохраняются в: {1}"},
    {WindowText::kNotPresent, "{1} (нет)"},
    {WindowText::kNotPresentTip, "{1}: порт не найден при запуске"},
    {WindowText::kFilterScreenshot, "Screenshot's (screenshot.raw)"},
    {WindowText::kFilterRaw, "Файлы RAW (*.raw)"},
    {WindowText::kFilterAnyFile, "Все файлы (*)"},
    {WindowText::kFilterBmp, "Bitmaps (*.bmp)"},
    {WindowText::kFilterPng, "PNG (*.png)"},
    {WindowText::kSettingsNotSaved, "Не могу сохранить настройки в {1}: {2}"},
    {WindowText::kCannotOpenPort, "Не удалось открыть порт {1}: {2}"},
    {WindowText::kStopped, "Снимок прерван."},
    {WindowText::kProgress, "{1} %, осталось {2}"},
    {WindowText::kProgressStarting, "{1} %"},
    // A decimal fraction takes the genitive singular: "33,6 снимка".
    {WindowText::kFramesPerMinute, "{1} снимка в минуту"},
    {WindowText::kWithRate, "{1} · {2}"},
    {WindowText::kCopy, "Копировать"},
    {WindowText::kZoom, "Увеличить..."},
    {WindowText::kSaveToFolder, "Сохранять снимки в папку..."},
    {WindowText::kStopSaving, "Не сохранять снимки автоматически"},
    {WindowText::kLive, "Непрерывно"},
    {WindowText::kRepeatEvery, "Повторять каждые {1} с..."},
    {WindowText::kChooseFolderTitle, "Сохранять снимки в папку"},
    {WindowText::kRepeatTitle, "Повторять снимок"},
    {WindowText::kRepeatLabel, "Снимать каждые N секунд:"},
    {WindowText::kFolderUnusable, "Не могу сохранять снимки в папку {1}: {2}"},
    {WindowText::kZoomTitle, "{1} — ×{2}"},
};
// Checked while compiling: a table that IsComplete rejects stops the build.
static_assert(text::IsComplete(kTexts));

}  // namespace

std::string_view Text(WindowText id) { return text::Lookup(kTexts, id); }

// Without values the text skips FillIn, so a "{1}" in it would stay visible. With them,
// kNotPresent and "COM3" give "COM3 (нет)".
QString QText(WindowText id, std::initializer_list<std::string_view> values) {
  return FromUtf8(values.size() == 0 ? std::string(Text(id)) : FillIn(Text(id), values));
}

// The length goes along because a string_view need not end in a zero byte.
QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

}  // namespace zorvik::app
