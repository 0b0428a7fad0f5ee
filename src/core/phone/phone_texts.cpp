// The engine's texts: a row an id of PhoneText, English first, then the
// system's own Russian.
#include "phone/phone_texts.h"

#include "text/text_table.h"

namespace zorvik {
namespace {

// Rows stand in the order of the enum, each with its id, the English and then the Russian text.
// Texts that end in a colon and blanks are prefixes: callers append a name or code directly, so
// the trailing blanks are part of the message. The marks {1} and {2} must stay in both languages
// of kIncomplete, since FailureText fills them by number. The 1024 and 511 in the wording repeat
// limits kept elsewhere, so a change of those limits has to be made here as well, in both
// languages.
constexpr text::InEveryLanguage<PhoneText> kTexts[] = {
    {PhoneText::kInitPhone, "Initialising the phone", "Инициализация телефона"},
    {PhoneText::kSavingScreen, "Saving a copy of the screen", "Сохранение копии экрана"},
    {PhoneText::kInitPims, "Switching PIMS&FM mode on", "Инициализация режима PIMS&FM"},
    {PhoneText::kNoAnswer, "The phone does not answer", "Телефон не отвечает"},
    {PhoneText::kNoAnswerBox, "The phone does not answer.", "Телефон не отвечает."},
    {PhoneText::kDone, "Done.", "Готово."},
    {PhoneText::kReadingFile, "Reading file: ", "Чтение файла: "},
    {PhoneText::kChangingDir, "Changing to directory: ", "Переход в каталог: "},
    {PhoneText::kDeletingFile, "Deleting file: ", "Удаление файла: "},
    {PhoneText::kBadAnswer, "Wrong answer from the phone.", "Неверный ответ телефона."},
    {PhoneText::kBadName, "Wrong file name in the phone's answer.",
     "Неверное имя файла в ответе телефона."},
    {PhoneText::kCrcError, "Checksum error.", "Ошибка контрольной суммы."},
    // Two blanks behind the colon: the system has always written it so.
    {PhoneText::kErrorPrefix, "Error: ", "Ошибка:  "},
    {PhoneText::kFileNotFound, "File not found.", "Файл не найден."},
    {PhoneText::kChunkTooLong, "Wrong answer from the phone: a data block longer than 1024 bytes.",
     "Неверный ответ телефона: блок данных длиннее 1024 байт."},
    {PhoneText::kChunkPastEnd, "Wrong answer from the phone: more data than announced.",
     "Неверный ответ телефона: данных больше, чем объявлено."},
    {PhoneText::kNegativeSize, "Wrong answer from the phone: a negative size.",
     "Неверный ответ телефона: отрицательный размер."},
    {PhoneText::kNameTooLong, "Wrong answer from the phone: a file name longer than 511 bytes.",
     "Неверный ответ телефона: имя файла длиннее 511 байт."},
    {PhoneText::kBadChunkBody, "Wrong answer from the phone: a data block without a checksum.",
     "Неверный ответ телефона: блок без контрольной суммы."},
    {PhoneText::kEmptyChunk, "Wrong answer from the phone: an empty data block.",
     "Неверный ответ телефона: пустой блок данных."},
    {PhoneText::kNoSize, "Wrong answer from the phone: the file header gives no size.",
     "Неверный ответ телефона: в заголовке файла нет размера."},
    {PhoneText::kEmptyFile, "The phone sent an empty file.", "Телефон передал пустой файл."},
    {PhoneText::kOutOfMemory, "Not enough memory for the phone's file.",
     "Недостаточно памяти для файла телефона."},
    {PhoneText::kIncomplete, "The file came incomplete: {1} of {2} bytes.",
     "Файл получен не полностью: {1} из {2} байт."},
    {PhoneText::kNoFileHeader, "The phone sent no file.", "Телефон не передал файл."},
    {PhoneText::kNoImagePath,
     "No phone directory: ImagePath in section [Phone] of the settings file is empty.",
     "Не задан каталог телефона: ImagePath в разделе [Phone] файла настроек пуст."},
    {PhoneText::kUnsafeName,
     "A name that cannot go into a phone command (a quote or a control character): ",
     "Недопустимое имя для команды телефона (кавычка или управляющий символ): "},
};
// Checked while compiling, so a gap in the table stops the build instead of showing up as a
// missing message at run time. A new id needs its row here; kEnd closes the enum and has none.
static_assert(text::IsComplete(kTexts));

}  // namespace

// The texts are string literals, which last as long as the program, so a caller may keep the view
// without owning a copy. To add to a text, build a std::string from it first, as ErrorCodeText
// does with the prefix.
std::string_view Text(PhoneText id, Language language) {
  return text::Lookup(kTexts, id, language);
}

}  // namespace zorvik
