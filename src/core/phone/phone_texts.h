// Every text that a capture shows, in the system's own words. The window
// shows these; a command line under another locale shows the same texts in
// its own language (PhoneTexts).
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
inline constexpr std::string_view kEmptyChunk = "Неверный ответ телефона: пустой блок данных.";
inline constexpr std::string_view kNoSize =
    "Неверный ответ телефона: в заголовке файла нет размера.";
// A screen copy of no byte, which would show as a black picture.
inline constexpr std::string_view kEmptyFile = "Телефон передал пустой файл.";
inline constexpr std::string_view kOutOfMemory = "Недостаточно памяти для файла телефона.";
// {1}: the bytes received, {2}: the size announced.
inline constexpr std::string_view kIncomplete = "Файл получен не полностью: {1} из {2} байт.";
inline constexpr std::string_view kNoFileHeader = "Телефон не передал файл.";

// A settings file whose ImagePath is there but empty.
inline constexpr std::string_view kNoImagePath =
    "Не задан каталог телефона: ImagePath в разделе [Phone] файла настроек пуст.";
// The name follows, its control characters made visible.
inline constexpr std::string_view kUnsafeName =
    "Недопустимое имя для команды телефона (кавычка или управляющий символ): ";

}  // namespace zorvik::texts

namespace zorvik {

// The dialogue's texts in one language, as a front end shows a capture
// (phone/step_status.h, phone/outcome_text.h).
struct PhoneTexts {
  std::string_view initPhone;
  std::string_view savingScreen;
  std::string_view initPims;
  std::string_view noAnswer;
  std::string_view noAnswerBox;
  std::string_view done;
  std::string_view readingFile;
  std::string_view changingDir;
  std::string_view deletingFile;
  std::string_view badAnswer;
  std::string_view badName;
  std::string_view crcError;
  std::string_view errorPrefix;
  std::string_view fileNotFound;
  std::string_view chunkTooLong;
  std::string_view chunkPastEnd;
  std::string_view negativeSize;
  std::string_view nameTooLong;
  std::string_view badChunkBody;
  std::string_view emptyChunk;
  std::string_view noSize;
  std::string_view emptyFile;
  std::string_view outOfMemory;
  std::string_view incomplete;
  std::string_view noFileHeader;
  std::string_view noImagePath;
  std::string_view unsafeName;
};

inline constexpr PhoneTexts kRussianPhoneTexts{
    .initPhone = texts::kInitPhone,
    .savingScreen = texts::kSavingScreen,
    .initPims = texts::kInitPims,
    .noAnswer = texts::kNoAnswer,
    .noAnswerBox = texts::kNoAnswerBox,
    .done = texts::kDone,
    .readingFile = texts::kReadingFile,
    .changingDir = texts::kChangingDir,
    .deletingFile = texts::kDeletingFile,
    .badAnswer = texts::kBadAnswer,
    .badName = texts::kBadName,
    .crcError = texts::kCrcError,
    .errorPrefix = texts::kErrorPrefix,
    .fileNotFound = texts::kFileNotFound,
    .chunkTooLong = texts::kChunkTooLong,
    .chunkPastEnd = texts::kChunkPastEnd,
    .negativeSize = texts::kNegativeSize,
    .nameTooLong = texts::kNameTooLong,
    .badChunkBody = texts::kBadChunkBody,
    .emptyChunk = texts::kEmptyChunk,
    .noSize = texts::kNoSize,
    .emptyFile = texts::kEmptyFile,
    .outOfMemory = texts::kOutOfMemory,
    .incomplete = texts::kIncomplete,
    .noFileHeader = texts::kNoFileHeader,
    .noImagePath = texts::kNoImagePath,
    .unsafeName = texts::kUnsafeName,
};

}  // namespace zorvik
