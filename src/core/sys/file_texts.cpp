/*
 * Looks up the one reason in a two-language table by the language in use at the call, and returns
 * a copy.
 */
#include "sys/file_texts.h"

#include "text/text_table.h"

namespace zorvik {
namespace {

enum class FileText { kNotAnOrdinaryFile, kEnd };

constexpr text::InEveryLanguage<FileText> kTexts[] = {
    {FileText::kNotAnOrdinaryFile, "not an ordinary file", "это не обычный файл"},
};
static_assert(text::IsComplete(kTexts));

}  // namespace

std::string NotAnOrdinaryFile() {
  return std::string(text::Lookup(kTexts, FileText::kNotAnOrdinaryFile, LanguageInUse()));
}

}  // namespace zorvik
