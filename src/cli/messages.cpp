#include "messages.h"

#include "frame/frame.h"
#include "frame/raw_file.h"
#include "text/fill_in.h"

namespace zorvik::cli {
namespace {

Language current = Language::kEnglish;

}  // namespace

void SetLanguage(Language language) { current = language; }

Language CurrentLanguage() { return current; }

std::string_view Text(Msg msg) {
  return current == Language::kRussian ? RussianText(msg) : EnglishText(msg);
}

std::string Text(Msg msg, std::initializer_list<std::string_view> values) {
  return FillIn(Text(msg), values);
}

const PhoneTexts& PhoneTextsInUse() {
  return current == Language::kRussian ? kRussianPhoneTexts : kEnglishPhoneTexts;
}

std::string RawSizeText(const RawFileSize& size) {
  if (current == Language::kRussian) return RawSizeNote(size);
  return Text(size.atLeast ? Msg::kRawSizeAtLeast : Msg::kRawSize,
              {std::to_string(size.bytes), std::to_string(RawFrameSize)});
}

}  // namespace zorvik::cli
