// The command line's language and its texts.
#include "messages.h"

#include <gtest/gtest.h>

#include <string>

#include "link/port_backend.h"
#include "phone/outcome_text.h"
#include "phone/step_status.h"

namespace zorvik::cli {
namespace {

constexpr auto kEn = Language::kEnglish;
constexpr auto kRu = Language::kRussian;

// The C library's order: LC_ALL, then LC_MESSAGES, then LANG; an empty one
// counts as unset. Whether the locale is installed plays no part. LANGUAGE
// comes before the locale unless that is C, as for gettext: its first entry
// we speak wins.
TEST(LanguageOfLocale, LocaleVariablesThenLanguageList) {
  const struct {
    LocaleVariables variables;
    std::optional<Language> language;
  } cases[] = {
      {{.lang = "ru_RU.UTF-8"}, kRu},
      {{.lang = "ru_UA.KOI8-U"}, kRu},
      {{.lang = "ru"}, kRu},
      {{.lang = "C.UTF-8"}, kEn},
      {{.lang = "de_DE.UTF-8"}, kEn},
      {{.lang = "POSIX"}, kEn},
      {{.lcAll = "C.UTF-8", .lang = "ru_RU.UTF-8"}, kEn},
      {{.lcAll = "ru_RU.UTF-8", .lang = "en_GB.UTF-8"}, kRu},
      {{.lcMessages = "ru_RU.CP1251", .lang = "en_US.UTF-8"}, kRu},
      {{.lcMessages = "en_US.UTF-8", .lang = "ru_RU.UTF-8"}, kEn},
      {{}, std::nullopt},
      // LANGUAGE: a priority list, consulted under a real locale only.
      {{.lang = "en_US.UTF-8", .language = "ru_RU:en"}, kRu},
      {{.lang = "ru_RU.UTF-8", .language = "en_GB:ru"}, kEn},
      {{.lang = "en_US.UTF-8", .language = "de:fr_FR:ru"}, kRu},
      {{.lang = "ru_RU.UTF-8", .language = "de:fr"}, kRu},
      {{.lang = "de_DE.UTF-8", .language = "::ru"}, kRu},
      {{.lang = "de_DE.UTF-8", .language = "de"}, kEn},
      {{.lang = "ru_RU.UTF-8", .language = ""}, kRu},
      {{.lcAll = "C", .lang = "ru_RU.UTF-8", .language = "ru"}, kEn},
      {{.lcAll = "C.UTF-8", .language = "ru"}, kEn},
      {{.lang = "POSIX", .language = "ru"}, kEn},
      {{.language = "ru"}, std::nullopt},
  };
  for (const auto& c : cases) {
    const LocaleVariables& v = c.variables;
    EXPECT_EQ(LanguageOfLocale(v), c.language)
        << v.lcAll << "|" << v.lcMessages << "|" << v.lang << "|" << v.language;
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

// What the command line says in a language goes for the engine too: its
// statuses and failures, and the reasons a port gives deep inside the core.
TEST(Messages, TheEnginesTextsFollowTheLanguageSet) {
  Outcome crc = Outcome::Of(Cause::kCrcError, Step::kReadFile);
  SetLanguage(kRu);
  EXPECT_EQ(LanguageInUse(), kRu);
  EXPECT_EQ(FailureText(crc), "Ошибка контрольной суммы.");
  EXPECT_EQ(SpeedNotTaken(57600), "порт не принимает скорость 57600 бит/с");
  SetLanguage(kEn);
  EXPECT_EQ(FailureText(crc), "Checksum error.");
  EXPECT_EQ(StatusAtStart(Step::kChangeDir, "/Pictures"), "Changing to directory: /Pictures");
  EXPECT_EQ(SpeedNotTaken(57600), "the port does not take 57600 bit/s");
  EXPECT_EQ(NotASerialPort("Inappropriate ioctl for device"),
            "not a serial port: Inappropriate ioctl for device");
}

// The command line's own texts and those it takes from the frame follow
// the one language set; a counted one agrees with its count.
TEST(Messages, TheLanguageSetIsTheOneSpoken) {
  SetLanguage(kRu);
  EXPECT_EQ(Text(Msg::kCannotOpenPort, {"/dev/ttyUSB0", "нет такого файла"}),
            "не могу открыть /dev/ttyUSB0: нет такого файла");
  EXPECT_EQ(Text(FrameText::kCannotWriteFile, {"a.png", "нет места"}),
            "Не могу записать файл a.png: нет места");
  EXPECT_EQ(Text(Msg::kFileArrivedPart, 21, {"2", "21"}),
            "файл телефона пришёл не весь: 2 из 21 байта");
  EXPECT_EQ(Text(Msg::kFileArrivedPart, 154880, {"2000", "154880"}),
            "файл телефона пришёл не весь: 2000 из 154880 байт");
  SetLanguage(kEn);
  EXPECT_EQ(Text(Msg::kCannotOpenPort, {"/dev/ttyUSB0", "No such file"}),
            "cannot open /dev/ttyUSB0: No such file");
  EXPECT_EQ(Text(FrameText::kCannotWriteFile, {"a.png", "No space left"}),
            "cannot write a.png: No space left");
  EXPECT_EQ(Text(Msg::kFileArrivedPart, 1, {"0", "1"}), "the phone's file arrived 0 of 1 byte");
}

}  // namespace
}  // namespace zorvik::cli
