/*
 * Looks up the wording of file messages by id and language in one constant table, with an optional
 * count to choose the grammatical form.
 */
#include "frame/frame_texts.h"

#include "text/text_table.h"

namespace zorvik {
namespace {

using text::Counted;

// The saved and opened texts end in a space because a path or name follows. Russian counts in
// three forms (1 байт, 2 байта, 5 байт), so the first and third stay separate though equal; {2} is
// a frame's fixed size, so its noun never changes.
constexpr text::InEveryLanguage<FrameText> kTexts[] = {
    {FrameText::kPictureSaved, "Picture saved: ", "Снимок сохранён: "},
    {FrameText::kRawSaved, "Phone's file saved: ", "Файл телефона сохранён: "},
    {FrameText::kFileOpened, "File opened: ", "Открыт файл: "},
    {FrameText::kCannotWriteFile, "cannot write {1}: {2}", "Не могу записать файл {1}: {2}"},
    {FrameText::kCannotOpenFile, "cannot open the file", "Не могу открыть файл!"},
    {FrameText::kCannotReadFile, "cannot read the file", "Не могу прочитать файл!"},
    {FrameText::kRawSize,
     Counted("the file is {1} byte, not {2}.", "the file is {1} bytes, not {2}."),
     Counted("Размер файла {1} байт, а не {2} байт.", "Размер файла {1} байта, а не {2} байт.",
             "Размер файла {1} байт, а не {2} байт.")},
    {FrameText::kRawSizeAtLeast, "the file is more than {1} bytes, not {2}.",
     "Размер файла больше {1} байт, а не {2} байт."},
};
static_assert(text::IsComplete(kTexts));

}  // namespace

std::string_view Text(FrameText id, Language language) {
  return text::Lookup(kTexts, id, language);
}

// `count` only picks the form; {1} is still to be filled in, as RawSizeNote does with FillIn.
std::string_view Text(FrameText id, Language language, std::uint64_t count) {
  return text::Lookup(kTexts, id, language, count);
}

}  // namespace zorvik
