/*
 * Holds the wording about the settings file in English and Russian, looked up by id and language.
 * Text takes the language from its caller but no value for a {1}, so filling that in is left to
 * whoever asked. SettingsTooLarge goes through Text as well, with the language in use.
 */
#include "settings/settings_texts.h"

#include "settings/profile.h"
#include "text/text_table.h"

namespace zorvik {
namespace {

constexpr text::InEveryLanguage<SettingsText> kTexts[] = {
    {SettingsText::kFiles, "Files:", "Файлы:"},
    {SettingsText::kHereThatIs, "Here that is {1}.", "Здесь это {1}."},
    {SettingsText::kWhenMissing, " ({1} when missing)", " ({1}, если ключа нет)"},
    {SettingsText::kPortMeaning, "the serial port", "последовательный порт"},
    {SettingsText::kBaudMeaning, "the line speed in bits per second", "скорость линии, бит/с"},
    {SettingsText::kPimsMeaning, "1: switch the phone to PIMS&FM mode before a capture",
     "1: включить режим PIMS&FM телефона перед снимком"},
    {SettingsText::kImagePathMeaning, "the phone's folder of the screen copy",
     "каталог телефона с копией экрана"},
    {SettingsText::kWhereOnPosix,
     "The settings file is the first of these that applies.\n"
     "  zorvik.ini beside the executable    when there is one (a portable set-up)\n"
     "  $XDG_CONFIG_HOME/zorvik/zorvik.ini  when XDG_CONFIG_HOME is set\n"
     "  ~/.config/zorvik/zorvik.ini         otherwise",
     "Файл настроек — первый подходящий из этих.\n"
     "  zorvik.ini рядом с программой       если он там есть (переносная установка)\n"
     "  $XDG_CONFIG_HOME/zorvik/zorvik.ini  если задана XDG_CONFIG_HOME\n"
     "  ~/.config/zorvik/zorvik.ini         иначе"},
    {SettingsText::kWhereOnWindows,
     "The settings file is the first of these that applies.\n"
     "  zorvik.ini beside the executable  when it is there, or when that folder can be written\n"
     "  %APPDATA%\\Zorvik\\zorvik.ini       otherwise",
     "Файл настроек — первый подходящий из этих.\n"
     "  zorvik.ini рядом с программой   если он там есть или в эту папку можно писать\n"
     "  %APPDATA%\\Zorvik\\zorvik.ini    иначе"},
    {SettingsText::kTooLarge, "larger than 16 MiB", "больше 16 МиБ"},
};
// Checked as the program is built, so a table that IsComplete rejects can't reach a user.
static_assert(text::IsComplete(kTexts));

}  // namespace

std::string_view Text(SettingsText id, Language language) {
  return text::Lookup(kTexts, id, language);
}

// Returns a copy, so the caller may join it into a longer message.
std::string SettingsTooLarge() {
  return std::string(Text(SettingsText::kTooLarge, LanguageInUse()));
}

}  // namespace zorvik
