// The command line's language and its two catalogs.
#include "messages.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "frame/raw_file.h"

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

std::set<std::string> Places(std::string_view text) {
  std::set<std::string> places;
  for (std::size_t at = text.find('{'); at != std::string_view::npos; at = text.find('{', at + 1)) {
    if (at + 2 < text.size() && text[at + 2] == '}') places.insert(std::string(text.substr(at, 3)));
  }
  return places;
}

// Every text is there in both languages, with the same places to fill in.
TEST(Catalogs, EveryTextInBothLanguagesWithTheSamePlaces) {
  for (int i = 0; i < static_cast<int>(Msg::kEnd); ++i) {
    const auto msg = static_cast<Msg>(i);
    SCOPED_TRACE(i);
    const std::string_view english = EnglishText(msg);
    const std::string_view russian = RussianText(msg);
    EXPECT_FALSE(english.empty());
    // Russian sizes come with their own counting words (RawSizeText).
    if (msg == Msg::kRawSize || msg == Msg::kRawSizeAtLeast) continue;
    EXPECT_FALSE(russian.empty()) << english;
    EXPECT_NE(russian, english) << "not translated";
    EXPECT_EQ(Places(english), Places(russian)) << english << "\n" << russian;
  }
}

// The engine's texts are all given in English (the compiler sees to that);
// the one with places to fill in keeps them.
TEST(Catalogs, TheEnginesEnglishKeepsItsPlaces) {
  EXPECT_EQ(Places(kEnglishPhoneTexts.incomplete), Places(kRussianPhoneTexts.incomplete));
  SetLanguage(kRu);
  EXPECT_EQ(&PhoneTextsInUse(), &kRussianPhoneTexts);
  SetLanguage(kEn);
  EXPECT_EQ(&PhoneTextsInUse(), &kEnglishPhoneTexts);
}

TEST(Catalogs, TheLanguageSetIsTheOneSpoken) {
  const RawFileSize size{100, false};
  SetLanguage(kRu);
  EXPECT_EQ(Text(Msg::kCannotOpenPort, {"/dev/ttyUSB0", "нет такого файла"}),
            "не могу открыть /dev/ttyUSB0: нет такого файла");
  EXPECT_EQ(RawSizeText(size), "Размер файла 100 байт, а не 154880 байт.");
  SetLanguage(kEn);
  EXPECT_EQ(Text(Msg::kCannotOpenPort, {"/dev/ttyUSB0", "No such file"}),
            "cannot open /dev/ttyUSB0: No such file");
  EXPECT_EQ(RawSizeText(size), "the file is 100 bytes, not 154880.");
}

}  // namespace
}  // namespace zorvik::cli
