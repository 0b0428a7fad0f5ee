// The command line's language and its texts.
#include "messages.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace zorvik::cli {
namespace {

constexpr auto kEn = Language::kEnglish;
constexpr auto kRu = Language::kRussian;

// The C library's order: LC_ALL, then LC_MESSAGES, then LANG; an empty one
// counts as unset. Whether the locale is installed plays no part.
TEST(LanguageOfLocale, FirstSetVariableDecides) {
  const struct {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    std::optional<Language> language;
  } cases[] = {
      {"", "", "ru_RU.UTF-8", kRu},
      {"", "", "ru_UA.KOI8-U", kRu},
      {"", "", "ru", kRu},
      {"", "", "C.UTF-8", kEn},
      {"", "", "de_DE.UTF-8", kEn},
      {"", "", "POSIX", kEn},
      {"C.UTF-8", "", "ru_RU.UTF-8", kEn},
      {"ru_RU.UTF-8", "", "en_GB.UTF-8", kRu},
      {"", "ru_RU.CP1251", "en_US.UTF-8", kRu},
      {"", "en_US.UTF-8", "ru_RU.UTF-8", kEn},
      {"", "", "", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LanguageOfLocale(c.lcAll, c.lcMessages, c.lang), c.language)
        << c.lcAll << "|" << c.lcMessages << "|" << c.lang;
  }
}

// The table's check sees to every text being there in every language with
// the same places; what it can't see is a column left untranslated.
TEST(Messages, EveryTextIsTranslated) {
  for (int i = 0; i < static_cast<int>(Msg::kEnd); ++i) {
    const auto msg = static_cast<Msg>(i);
    SetLanguage(kEn);
    const std::string english(Text(msg));
    SetLanguage(kRu);
    EXPECT_NE(Text(msg), english) << "not translated: " << english;
  }
  SetLanguage(kEn);
}

std::set<std::string> Places(std::string_view text) {
  std::set<std::string> places;
  for (std::size_t at = text.find('{'); at != std::string_view::npos; at = text.find('{', at + 1)) {
    if (at + 2 < text.size() && text[at + 2] == '}') places.insert(std::string(text.substr(at, 3)));
  }
  return places;
}

// The engine's texts are all given in English (the compiler sees to that);
// the one with places to fill in keeps them.
TEST(Messages, TheEnginesEnglishKeepsItsPlaces) {
  EXPECT_EQ(Places(kEnglishPhoneTexts.incomplete), Places(kRussianPhoneTexts.incomplete));
  SetLanguage(kRu);
  EXPECT_EQ(&PhoneTextsInUse(), &kRussianPhoneTexts);
  SetLanguage(kEn);
  EXPECT_EQ(&PhoneTextsInUse(), &kEnglishPhoneTexts);
}

// The command line's own texts and those it takes from the frame follow
// the one language set.
TEST(Messages, TheLanguageSetIsTheOneSpoken) {
  SetLanguage(kRu);
  EXPECT_EQ(Text(Msg::kCannotOpenPort, {"/dev/ttyUSB0", "нет такого файла"}),
            "не могу открыть /dev/ttyUSB0: нет такого файла");
  EXPECT_EQ(Text(FrameText::kCannotWriteFile, {"a.png", "нет места"}),
            "Не могу записать файл a.png: нет места");
  SetLanguage(kEn);
  EXPECT_EQ(Text(Msg::kCannotOpenPort, {"/dev/ttyUSB0", "No such file"}),
            "cannot open /dev/ttyUSB0: No such file");
  EXPECT_EQ(Text(FrameText::kCannotWriteFile, {"a.png", "No space left"}),
            "cannot write a.png: No space left");
}

}  // namespace
}  // namespace zorvik::cli
