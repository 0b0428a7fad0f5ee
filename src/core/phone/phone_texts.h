// Every text that the phone dialogue shows, in the system's own words.
#pragma once

#include <string_view>

namespace zorvik::texts {

inline constexpr std::string_view kInitPhone = "Инициализация телефона";
inline constexpr std::string_view kSavingScreen = "Сохранение копии экрана";
inline constexpr std::string_view kInitPims = "Инициализация режима PIMS&FM";
inline constexpr std::string_view kNoAnswer = "Телефон не отвечает";
inline constexpr std::string_view kNoAnswerBox = "Телефон не отвечает.";
inline constexpr std::string_view kDone = "Готово.";
inline constexpr std::string_view kReadingFile = "Чтение файла: ";
inline constexpr std::string_view kChangingDir = "Переход в каталог: ";
inline constexpr std::string_view kDeletingFile = "Удаление файла: ";
inline constexpr std::string_view kBadAnswer = "Неверный ответ телефона.";
inline constexpr std::string_view kBadName = "Неверное имя файла в ответе телефона.";
inline constexpr std::string_view kCrcError = "Ошибка контрольной суммы.";
inline constexpr std::string_view kErrorPrefix = "Ошибка:  ";
inline constexpr std::string_view kFileNotFound = "Файл не найден.";

// Replies that break the bounds a phone must keep; the transfer ends on them.
inline constexpr std::string_view kChunkTooLong =
    "Неверный ответ телефона: блок данных длиннее 1024 байт.";
inline constexpr std::string_view kChunkPastEnd =
    "Неверный ответ телефона: данных больше, чем объявлено.";
inline constexpr std::string_view kNegativeSize = "Неверный ответ телефона: отрицательный размер.";
inline constexpr std::string_view kNameTooLong =
    "Неверный ответ телефона: имя файла длиннее 511 байт.";
inline constexpr std::string_view kBadChunkBody =
    "Неверный ответ телефона: блок без контрольной суммы.";
inline constexpr std::string_view kOutOfMemory = "Недостаточно памяти для файла телефона.";
inline constexpr std::string_view kIncomplete = "Файл получен не полностью: ";  // + "N из M байт."
inline constexpr std::string_view kNoFileHeader = "Телефон не передал файл.";

// A settings file whose ImagePath is there but empty.
inline constexpr std::string_view kNoImagePath =
    "Не задан каталог телефона: ImagePath в разделе [Phone] файла настроек пуст.";

}  // namespace zorvik::texts
